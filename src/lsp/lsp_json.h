// The protocol's small shapes: positions, ranges and locations as JSON.
#pragma once

#include <string>
#include <string_view>

#include "src/lsp/json_rpc.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

json to_json(const LspPosition& p);
json to_json(const LspRange& r);
json location(std::string_view uri, const LspRange& r);

// A result written as JSON text, for lists of thousands of ranges, where
// building each value would cost more than the rest of the answer.
struct JsonText {
  std::string text;
};

// Appends {"uri":...,"range":...}; `quoted_uri` is the URI as a JSON string.
void append_location(std::string& out, std::string_view quoted_uri, const LspRange& r);
void append_range(std::string& out, const LspRange& r);

}  // namespace talint::lsp
