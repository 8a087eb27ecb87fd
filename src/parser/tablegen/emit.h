// Writes the tables as C++ source for reading: ten entries to a line, each
// line with the index of its first entry, each array under its description.
#pragma once

#include <string>

#include "src/parser/tablegen/direct_tables.h"
#include "src/parser/tablegen/tables.h"

namespace talint::tablegen {

// Writes parse_table_sizes.h, parse_tables.cc, parse_direct_tables.cc and
// parse_automaton_dense.cc into `directory`; false when a file cannot be written.
bool write_table_sources(const ParseTables& tables, const DirectTables& direct,
                         const std::string& directory);

}  // namespace talint::tablegen
