// "Did you mean ...?": the declared name closest to one that is not declared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/diagnostic_record.h"
#include "src/scanner/name_pool.h"
#include "src/symbols/cross_reference.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`,
// letter case ignored; any count above `limit` is returned as limit + 1.
int edit_distance(std::string_view a, std::string_view b, int limit);

// What the suggestions of one run have found and spent. Each undefined name is
// looked up once, and the comparisons of a run are bounded, so that a source
// of many undefined names among many declared ones stays linear.
struct Suggestions {
  // Name index -> what was found for it: a declared name's index, a library
  // name as kLibrary - its library index, kNone, or kUnknown before it was
  // looked up.
  static constexpr int32_t kUnknown = -1, kNone = -2, kLibrary = -3;
  std::vector<int32_t> found;
  int64_t comparisons_left = 20'000'000;
  // Each declared name's characters, worked out at its first comparison.
  std::vector<uint64_t> name_bits;
  std::vector<uint8_t> has_bits;
};

// The spelling of the name closest to `name` among the current function's
// parameters and locals, the globals, the constants, the functions and the
// library functions, in that order of preference; "" when none is close
// enough: one edit for a name of up to 4 characters, two for a longer one,
// and fewer edits than the name has characters.
std::string_view suggest_name(Suggestions& s, const SymbolTables& tables, const NamePool& names,
                              int32_t name);

// An undefined name that a function defined further on has: the call came
// before the function was known. Its record's hint says so instead of
// guessing a spelling. Reads the undefined uses and the declarations.
void note_functions_defined_later(std::vector<DiagnosticRecord>& records,
                                  const CrossReference& xref);

}  // namespace talint
