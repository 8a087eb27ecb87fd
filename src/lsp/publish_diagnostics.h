// The checker's records as the client shows them.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The params of textDocument/publishDiagnostics. Notes go to
// relatedInformation when the client takes it, else they end the message.
json diagnostics_params(const Document& document, PositionEncoding encoding,
                        bool related_information);

// One record as a Diagnostic, as published: what a code action names.
json diagnostic_json(const DiagnosticRecord& record, const Document& document,
                     const DocumentText& text, bool related_information);

// What clears a closed document's diagnostics.
json cleared_diagnostics_params(std::string_view uri);

}  // namespace talint::lsp
