// textDocument/completion: the names visible at a position, the keywords and
// the library functions.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// A complete CompletionList.
json completion(const Document& document, PositionEncoding encoding, LspPosition at);

}  // namespace talint::lsp
