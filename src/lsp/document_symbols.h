// textDocument/documentSymbol: the program's declarations as an outline.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// A tree of DocumentSymbol (a function holds its parameters and locals), or
// for a client without hierarchy a flat list of SymbolInformation.
json document_symbols(const Document& document, PositionEncoding encoding, bool hierarchical);

}  // namespace talint::lsp
