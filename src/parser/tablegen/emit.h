// Writes the tables as C++ source for reading: ten entries to a line, each
// line with the index of its first entry, each array under its description.
#pragma once

#include <string>

#include "src/parser/tablegen/dense_automaton.h"
#include "src/parser/tablegen/direct_tables.h"

namespace talint::tablegen {

// Writes parse_direct_tables.cc and parse_automaton_dense.cc into
// `directory`; false when a file cannot be written.
bool write_table_sources(const DenseAutomaton& dense, const DirectTables& direct,
                         const std::string& directory);

}  // namespace talint::tablegen
