// textDocument/prepareRename and textDocument/rename: a variable, constant or
// function renamed in its scope, or the reason it cannot be.
#pragma once

#include <string>
#include <string_view>

#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

struct RenameAnswer {
  json result;
  std::string refusal;  // when not empty, the answer is this error instead
};

// The range and spelling of the name at the position.
RenameAnswer prepare_rename(const Document& document, PositionEncoding encoding, LspPosition at);

// A WorkspaceEdit that renames every declaration and use of the name,
// versioned when asked (see workspace_edit.h).
RenameAnswer rename(const Document& document, PositionEncoding encoding, LspPosition at,
                    std::string_view new_name, bool versioned);

}  // namespace talint::lsp
