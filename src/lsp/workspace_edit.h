// The WorkspaceEdit every edit the server proposes is sent as.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// `edits`, TextEdits to the document's text as the server holds it. When
// the client takes versioned documentChanges they name the version they
// were made for, so that a client holding another text refuses them; else
// they are plain changes.
json workspace_edit(const Document& document, json edits, bool versioned);

}  // namespace talint::lsp
