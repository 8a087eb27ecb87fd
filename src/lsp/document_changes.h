// textDocument/didOpen, didChange and didClose: the documents kept in step
// with the client's buffers. Each says why when the params are not what the
// protocol gives. The texts are moved out of the params.
#pragma once

#include <optional>
#include <string>

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The opened document, analysed; nothing, with why, when params name none.
const Document* open(DocumentStore& documents, json& params, const AnalyzeDocument& analyze,
                     std::string& problem);

struct ChangeResult {
  const Document* document = nullptr;  // analysed once after all its changes
  std::string problem;                 // why there is none
  // The document is open but a change could not be applied to it, so the
  // server's copy is no longer the client's; it is left as it was.
  bool out_of_step = false;
};

// A change with a range replaces that range, one without the whole text.
// A run of ranged changes costs a walk from each one's line to the next,
// and the text is indexed once at the end.
ChangeResult change(DocumentStore& documents, json& params, PositionEncoding encoding,
                    const AnalyzeDocument& analyze);

// The URI of the closed document.
std::optional<std::string> close(DocumentStore& documents, const json& params,
                                 std::string& problem);

}  // namespace talint::lsp
