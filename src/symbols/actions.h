// The declaration and use checks: each updates the symbol tables for one
// declared or used name and reports what is wrong with it at the line the
// scanner has reached. When a cross-reference is kept, each also records the
// declaration or use with where it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "src/ground/diagnostics.h"
#include "src/ground/source_range.h"
#include "src/ground/text_sink.h"
#include "src/scanner/name_pool.h"
#include "src/symbols/cross_reference.h"
#include "src/symbols/suggest.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

// What the checks read and change: the tables, the names' spellings, the
// diagnostics, and the listing, which gets each function's heading; and, as
// deep as the check runs, what they keep besides.
struct CheckContext {
  SymbolTables& tables;
  NamePool& names;
  Diagnostics& diagnostics;
  TextSink& listing;
  Suggestions* suggestions = nullptr;  // when set, undefined names get a "did you mean"
  // When set, every declaration is kept with its range, and every undefined
  // use with its record: what the hints need.
  CrossReference* xref = nullptr;
  std::vector<NameUse>* uses = nullptr;  // when set, every use of a name too
};

// `where` is the name's range; it is read only when a cross-reference or
// records are kept.
void declare_constant(CheckContext& d, int32_t name, const SourceRange& where);
void declare_global(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                    bool array);
void declare_prototype(CheckContext& d, int64_t line, int32_t name, const SourceRange& where);
void define_function(CheckContext& d, int64_t line, int32_t name, const SourceRange& where);
// The declaration made last spans `whole`, its statement or a function's
// head, not only its name; a function's closing brace widens it again.
void widen_last_declaration(CheckContext& d, const SourceRange& whole);
void declare_parameter(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                       bool array);
void declare_local_variable(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                            bool array);
void use_variable(CheckContext& d, int64_t line, int32_t name, const SourceRange& where);
void use_function(CheckContext& d, int32_t name, const SourceRange& where);
void use_library(CheckContext& d, int32_t name, const SourceRange& where);
// A constant's name, which scans as a number: recorded as a use when a
// cross-reference is kept, nothing else.
void use_constant(CheckContext& d, int32_t name, const SourceRange& where);

// The type ("int", "char", "pnt") of the declarations made since the last
// call, as the declaration that holds them ends.
void set_declared_type(CheckContext& d, std::string_view type, const SourceRange& statement);

// The function whose body closes spans `whole`; its parameters and locals
// keep whether they were used. Runs before the listing ends the function.
void close_function(CheckContext& d, const SourceRange& whole);
// The main body begins at `where`; its uses belong to it from here on.
void open_main_body(CheckContext& d, const SourceRange& where);
// After the parse: whether each global and function was used, and the end of
// the main body, where its last token ends.
void close_cross_reference(CheckContext& d, const SourcePosition& end);

}  // namespace talint
