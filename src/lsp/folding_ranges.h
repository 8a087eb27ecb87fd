// textDocument/foldingRange: every block and function over more than one
// line, folded to the line before its closing brace, and every run of
// comments over more than one line.
#pragma once

#include <cstddef>

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The FoldingRange list, by start line, at most `most` of them.
json folding_ranges(const Document& document, PositionEncoding encoding, std::size_t most);

}  // namespace talint::lsp
