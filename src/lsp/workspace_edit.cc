/*
 * Wraps a document's edits either under its uri in changes, or as the single entry of
 * documentChanges with the document's version.
 */
#include "src/lsp/workspace_edit.h"

#include <utility>

namespace talint::lsp {

json workspace_edit(const Document& document, json edits, bool versioned) {
  if (!versioned) return {{"changes", {{document.uri, std::move(edits)}}}};
  json change = {{"textDocument", {{"uri", document.uri}, {"version", document.version}}},
                 {"edits", std::move(edits)}};
  return {{"documentChanges", json::array({std::move(change)})}};
}

}  // namespace talint::lsp
