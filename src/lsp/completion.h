// textDocument/completion: what can stand at a position. The parse of the
// text before it says which tokens fit: keywords by their token, names by
// their class (a variable, a constant, a function, a library function) where
// a name is used, and the names visible there.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// A complete CompletionList.
json completion(const Document& document, PositionEncoding encoding, LspPosition at);

}  // namespace talint::lsp
