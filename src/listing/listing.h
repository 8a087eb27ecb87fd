// The listing's sections, in source order, and its totals.
#pragma once

#include <cstdint>

#include "src/ground/diagnostics.h"
#include "src/ground/text_sink.h"
#include "src/listing/name_list.h"
#include "src/scanner/name_pool.h"
#include "src/symbols/cross_reference.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

// What the listing writer reads and writes. The lists it ends report the
// names never used or never defined, at the line the scanner has reached.
struct Listing {
  TextSink& out;
  SymbolTables& tables;
  const NamePool& names;
  Diagnostics& diagnostics;
  const CrossReference* xref = nullptr;  // when kept: where each reported name was declared
};

// The layout of every list of globals: the global section's, a function's
// or the main body's, and the totals'.
inline constexpr ListLayout kGlobalList{"    GLOBAL :", 12};

// Section transitions, run at fixed points of the parse.
void begin_listing(Listing& l);
void end_constant_section(Listing& l);
void end_global_section(Listing& l);
void end_prototype_section(Listing& l);
void begin_main(Listing& l);

// Usage lists of one function, when its body closes.
void end_function(Listing& l, int64_t line);
// The main body's usage lists, the totals and the names never used or defined.
void write_totals(Listing& l, int64_t line);

}  // namespace talint
