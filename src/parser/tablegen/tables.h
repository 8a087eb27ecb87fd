// From the automaton to the packed tables: checks, numbering in bands,
// rows, and their placement in action_vector.
#pragma once

#include <string>
#include <vector>

#include "src/parser/tablegen/lalr.h"

namespace talint::tablegen {

struct ParseTables {
  std::vector<int> action_vector;
  std::vector<int> state_row;
  std::vector<int> shared_row;
  std::vector<int> default_action;
  std::vector<int> accessing_symbol;  // with the two extra words
  std::vector<int> goto_row;
  std::vector<int> default_goto;
  std::vector<int> rule_lhs;
  std::vector<int> rule_length;

  std::vector<std::vector<int>> dense_action;  // [state][token code]
  std::vector<std::vector<int>> dense_goto;    // [state][nonterminal]

  int empty_entries = 0;
  int take_default_markers = 0;
  int model_rows = 0;
  int goto_rows = 0;
};

// Builds the tables; every way in which they miss the required shape is
// added to `problems`.
ParseTables build_parse_tables(const Automaton& automaton, std::vector<std::string>& problems);

}  // namespace talint::tablegen
