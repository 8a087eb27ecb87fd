/*
 * Builds protocol objects from the position structs, nesting positions in ranges and ranges in
 * locations; the numbers pass unchanged.
 */
#include "src/lsp/lsp_json.h"

namespace talint::lsp {

json to_json(const LspPosition& p) { return {{"line", p.line}, {"character", p.character}}; }

json to_json(const LspRange& r) { return {{"start", to_json(r.start)}, {"end", to_json(r.end)}}; }

json location(std::string_view uri, const LspRange& r) {
  return {{"uri", uri}, {"range", to_json(r)}};
}

}  // namespace talint::lsp
