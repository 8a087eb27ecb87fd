// From a name to its declaration and to its other occurrences:
// textDocument/definition, declaration, references and documentHighlight.
#pragma once

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"
#include "src/lsp/lsp_json.h"

namespace talint::lsp {

enum class GoTo : uint8_t { definition, declaration };

// A Location, or null where the position names nothing declared.
json go_to(const Document& document, PositionEncoding encoding, LspPosition at, GoTo where);

// Location[]
JsonText references(const Document& document, PositionEncoding encoding, LspPosition at,
                    bool include_declaration);

// DocumentHighlight[]: declarations and uses alike.
JsonText highlights(const Document& document, PositionEncoding encoding, LspPosition at);

}  // namespace talint::lsp
