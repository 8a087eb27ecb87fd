// Reading the parameters of a message without trusting their shape: every
// accessor answers nothing where a field is missing or of another type, and
// the caller answers InvalidParams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/lsp/json_rpc.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

// The member `key` of `object`, or null when `object` is no object or lacks it.
const json* member(const json& object, std::string_view key);

std::optional<std::string_view> string_member(const json& object, std::string_view key);
std::optional<bool> bool_member(const json& object, std::string_view key);
// A whole number from 0 to 2^31 - 1, as positions and versions are.
std::optional<int64_t> count_member(const json& object, std::string_view key);

// The member reached by a path of keys, or null.
const json* path(const json& object, std::initializer_list<std::string_view> keys);

// True when `object`'s member at the path is an array that holds `text`.
bool array_holds(const json& object, std::initializer_list<std::string_view> keys,
                 std::string_view text);

std::optional<LspPosition> position_of(const json& value);
std::optional<LspRange> range_of(const json& value);

// params.textDocument.uri
std::optional<std::string_view> document_uri(const json& params);

// The params of the requests, each decoded once by the server's routes:
// `decode` is false when the JSON is not of the type's shape. Texts point
// into the JSON.
struct DocumentParams {
  std::string_view uri;
};
struct PositionParams {
  std::string_view uri;
  LspPosition position;
};
struct ReferenceParams {
  std::string_view uri;
  LspPosition position;
  bool include_declaration = false;
};
struct RenameParams {
  std::string_view uri;
  LspPosition position;
  std::string_view new_name;
};

struct CodeActionParams {
  std::string_view uri;
  LspRange range;
  std::optional<std::vector<std::string>> only;  // the kinds asked for; none: every kind
  std::vector<LspRange>
      diagnostics;  // where the context's diagnostics stand, as the client has them
};

bool decode(const json& params, DocumentParams& out);
bool decode(const json& params, PositionParams& out);
bool decode(const json& params, ReferenceParams& out);
bool decode(const json& params, RenameParams& out);
bool decode(const json& params, CodeActionParams& out);

}  // namespace talint::lsp
