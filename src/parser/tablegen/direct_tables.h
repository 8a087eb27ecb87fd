// From the dense automaton to the direct tables that the engine runs on,
// with the quiet reductions folded away, and the check of the folded tables
// against the automaton taken step by step.
#pragma once

#include <string>
#include <vector>

#include "src/parser/parse_direct_tables.h"
#include "src/parser/tablegen/dense_automaton.h"

namespace talint::tablegen {

struct DirectTables {
  std::vector<std::vector<int>> action;  // [token code + 1][state], as direct_column
  std::vector<int> goto_state;  // [row * state_count + uncovered state]: nonterminals, then chains
  std::vector<DirectRule> rule;
  std::vector<DirectRule> default_reduction;  // [state - lookahead_state_count]
};

DirectTables fold_direct_tables(const DenseAutomaton& automaton);

// Each configuration in which the folded tables take the engine elsewhere
// than the unfolded steps do, with both answers.
std::vector<std::string> check_direct_tables(const DirectTables& direct,
                                             const DenseAutomaton& automaton);

}  // namespace talint::tablegen
