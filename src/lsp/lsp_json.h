// The protocol's small shapes: positions, ranges and locations as JSON.
#pragma once

#include <string_view>

#include "src/lsp/json_rpc.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

json to_json(const LspPosition& p);
json to_json(const LspRange& r);
json location(std::string_view uri, const LspRange& r);

}  // namespace talint::lsp
