// One language server session: its lifecycle, what the client can take, the
// open documents, and the dispatch of every message to its handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "src/lsp/analysis.h"
#include "src/lsp/documents.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

// What the client said it takes, in its initialize request.
struct ClientSupport {
  bool related_information = false;
  bool markdown = true;
  bool prepare_rename = false;
  bool hierarchical_symbols = false;
  bool signature_label_offsets = false;  // a parameter's label as its place in the signature's
  std::size_t folding_limit = SIZE_MAX;  // the most folding ranges it wants
  bool document_changes = false;         // versioned edits in a WorkspaceEdit
};

enum class Phase : uint8_t { starting, running, shutting_down, exited };

struct Server {
  // How a document is analysed; when empty, by the checker, reporting `rules`.
  AnalyzeDocument analyze;
  RuleMask rules = kEveryRule;  // as the client's settings choose them
  std::function<void(std::string_view)> log = [](std::string_view) {};
  Phase phase = Phase::starting;
  int exit_status = 1;  // set by exit: 0 after shutdown, else 1
  PositionEncoding encoding = PositionEncoding::utf16;
  ClientSupport client;
  DocumentStore documents;
  // Documents whose change could not be applied, with why: the server's copy
  // was no longer the client's, so it answers nothing on them until they are
  // opened again.
  std::map<std::string, std::string, std::less<>> dropped;
};

// Handles one message body, whatever its bytes, and appends to `out` the
// bodies of the messages to send back, in order.
void handle_message(Server& server, std::string_view body, std::vector<std::string>& out);

}  // namespace talint::lsp
