// From the automaton to the dense tables in the numbering of states that the
// engine relies on: the states that read a lookahead first, then those that
// only reduce.
#pragma once

#include <string>
#include <vector>

#include "src/parser/tablegen/lalr.h"

namespace talint::tablegen {

struct DenseAutomaton {
  // [state]: the rule reduced when no shift applies; -1 error.
  std::vector<int> default_action;
  // [nonterminal]: its most frequent goto target, for the gotos it lacks.
  std::vector<int> default_goto;
  std::vector<std::vector<int>> dense_action;  // [state][token code]
  std::vector<std::vector<int>> dense_goto;    // [state][nonterminal]
};

// Numbers the states and lays the automaton out densely; every way in which
// it misses the shape the engine relies on is added to `problems`.
DenseAutomaton number_automaton(const Automaton& automaton, std::vector<std::string>& problems);

}  // namespace talint::tablegen
