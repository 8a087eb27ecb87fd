// textDocument/semanticTokens/full: every name the check knows, told apart by
// what it names, and every keyword, as the protocol's relative encoding.
//
// Types: a keyword; a type keyword (char, int, pnt) as a type; a constant as
// a readonly variable; a global as a variable with the modifier "global"; a
// local as a variable; a parameter; a function; a library function as a
// function of the default library. A name where it is declared has the
// modifier "declaration".
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"
#include "src/lsp/lsp_json.h"

namespace talint::lsp {

// The legend the server announces: tokenTypes and tokenModifiers.
json semantic_tokens_legend();

// A SemanticTokens, {"data": [...]}, as JSON text: five numbers for each of
// hundreds of thousands of tokens cost more as values than all the rest.
JsonText semantic_tokens(const Document& document, PositionEncoding encoding);

}  // namespace talint::lsp
