// textDocument/didOpen, didChange and didClose: the documents kept in step
// with the client's buffers. Each returns nothing and says why when the
// params are not what the protocol gives; the store is then left as it was.
#pragma once

#include <optional>
#include <string>

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The opened document, analysed.
const Document* open(DocumentStore& documents, const json& params, const AnalyzeDocument& analyze,
                     std::string& problem);

// The changed document, analysed once after all its changes. A change with a
// range replaces that range, one without replaces the whole text.
const Document* change(DocumentStore& documents, const json& params, PositionEncoding encoding,
                       const AnalyzeDocument& analyze, std::string& problem);

// The URI of the closed document.
std::optional<std::string> close(DocumentStore& documents, const json& params,
                                 std::string& problem);

}  // namespace talint::lsp
