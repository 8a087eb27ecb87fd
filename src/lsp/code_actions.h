// textDocument/codeAction: the fixes of the diagnostics at a range, each a
// quickfix linked to its diagnostic, the safe one preferred; and
// source.fixAll.talint, every safe fix at once, as `talint --fix` applies them.
#pragma once

#include <string>
#include <vector>

#include "src/ground/rules.h"
#include "src/lsp/documents.h"
#include "src/lsp/json_rpc.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

inline constexpr std::string_view kFixAllKind = "source.fixAll.talint";

struct CodeActionOptions {
  bool related_information = false;  // as the diagnostics were published
  bool document_changes = false;     // the client takes versioned edits
  RuleMask rules = kEveryRule;       // the rules reported, whose fixes fix-all applies
};

// The actions of the diagnostics that touch `range` or stand at one of
// `named` (the context's); `only` holds the kinds asked for, none every kind.
json code_actions(const Document& document, PositionEncoding encoding, const LspRange& range,
                  const std::vector<LspRange>& named, const std::vector<std::string>* only,
                  const CodeActionOptions& options);

}  // namespace talint::lsp
