// The rules the server reports, as the client chooses them: in the
// initialize request's initializationOptions and in
// workspace/didChangeConfiguration's settings, the same choice as talint's
// --select and --ignore.
#pragma once

#include <string>

#include "src/ground/rules.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {

// The rules that `options` leaves reported: {"select": [...], "ignore":
// [...]}, each a list of rule ids, "error" or "warning", or one string of
// them separated by commas. The settings of a didChangeConfiguration may
// hold them under "talint". Every word that names no rule is left out and
// told in `problems`, one line each.
RuleMask reported_rules(const json& options, std::string& problems);

}  // namespace talint::lsp
