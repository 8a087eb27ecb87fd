// The conflicts of the automaton, against the two the grammar is known to have.
#pragma once

#include <string>
#include <vector>

#include "src/parser/tablegen/lalr.h"

namespace talint::tablegen {

// Conflicts other than the two that the grammar is known to have, and
// states with more than one reduction, each as a sentence.
std::vector<std::string> check_conflicts(const Automaton& automaton);

}  // namespace talint::tablegen
