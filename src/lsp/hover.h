// textDocument/hover: what a name is, in one line.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// A Hover with one line of Markdown (or plain text), or null where the
// position holds no name.
json hover(const Document& document, PositionEncoding encoding, LspPosition at, bool markdown);

}  // namespace talint::lsp
