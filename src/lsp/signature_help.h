// textDocument/signatureHelp: the parameters of the user function whose call
// holds the cursor, and the one the cursor is at.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// A SignatureHelp, or null outside a call of a function the program
// declares. `label_offsets`: the client takes a parameter's label as its
// place in the signature's.
json signature_help(const Document& document, PositionEncoding encoding, LspPosition at,
                    bool label_offsets);

}  // namespace talint::lsp
