// The declaration and use checks: each updates the symbol tables for one
// declared or used name and reports what is wrong with it at the line the
// scanner has reached.
#pragma once

#include <cstdint>

#include "src/ground/diagnostics.h"
#include "src/ground/text_sink.h"
#include "src/scanner/name_pool.h"
#include "src/symbols/suggest.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

// What the checks read and change: the tables, the names' spellings, the
// diagnostics, and the listing, which gets each function's heading.
struct Declarations {
  SymbolTables& tables;
  NamePool& names;
  Diagnostics& diagnostics;
  TextSink& listing;
  Suggestions* suggestions = nullptr;  // when set, undefined names get a "did you mean"
};

void declare_constant(Declarations& d, int32_t name);
void declare_global(Declarations& d, int64_t line, int32_t name);
void declare_prototype(Declarations& d, int64_t line, int32_t name);
void define_function(Declarations& d, int64_t line, int32_t name);
void declare_parameter(Declarations& d, int64_t line, int32_t name);
void declare_local_variable(Declarations& d, int64_t line, int32_t name);
void use_variable(Declarations& d, int64_t line, int32_t name);
void use_function(SymbolTables& tables, int32_t name);
void use_library(SymbolTables& tables, const NamePool& names, int32_t name);

}  // namespace talint
