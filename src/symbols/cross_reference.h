// Every declaration and every use of a name in one source, with its range and
// scope: what the listing, the structured outputs and the language server read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/source_range.h"

namespace talint {

enum class DeclarationKind : uint8_t {
  constant,
  global,
  prototype,
  function,
  parameter,
  local,
  main_body,  // the program's main block; it has no name
};

struct Declaration {
  int32_t name = -1;  // name index, -1 for the main body
  DeclarationKind kind = DeclarationKind::global;
  // "int", "char" or "pnt" (static text, so a declaration copies as plain
  // bytes); empty for a constant or the main body
  std::string_view type;
  bool array = false;
  bool used = false;       // as the checks count it (a call, a use in a body)
  SourceRange name_range;  // the name where it is declared
  SourceRange range;   // the whole declarator ("t[4]"); a function from `func` to its closing brace
  int32_t scope = -1;  // -1 program-wide, else the index of the function's Declaration
  // The declaration it stands in with the others of its type: "int a, t[4];"
  // for globals, ';' included, "int a, b" for parameters or locals.
  SourceRange statement = {};
};

// A document has about one use for every ten bytes, so a use is kept in 24
// bytes: its range, a name on one line, in 32-bit fields that hold a
// position past their reach at their largest.
struct NameUse {
  int32_t name = -1;         // name index
  int32_t declaration = -1;  // index into declarations; -1 undefined or a library function
  int32_t scope = -1;        // the function (Declaration index) or main body it stands in
  uint32_t line = 1;
  uint32_t column = 1;
  uint32_t end_column : 30 = 1;  // just past its last byte, on its line
  bool library : 1 = false;      // a call of a library function
  bool call : 1 = false;

  SourceRange range() const { return {{line, column}, {line, static_cast<int64_t>(end_column)}}; }
  // A range that ends on a later line is taken as empty at its start.
  void set_range(const SourceRange& r) {
    constexpr int64_t kMaxEnd = (int64_t{1} << 30) - 1;
    line = held_coordinate(r.begin.line, UINT32_MAX);
    column = held_coordinate(r.begin.column, UINT32_MAX);
    const uint32_t end =
        held_coordinate(r.end.line == r.begin.line ? r.end.column : column, kMaxEnd);
    end_column = end & static_cast<uint32_t>(kMaxEnd);
  }
};
static_assert(sizeof(NameUse) <= 24);

// A use of a name that nothing declares, with the index of its diagnostic's
// record, for the hints that only the rest of the source can give.
struct UndefinedUse {
  int32_t name = -1;
  int32_t record = -1;  // index into the check's records
  SourcePosition at;
};

struct CrossReference {
  std::vector<Declaration> declarations;     // in source order
  std::vector<NameUse> uses;                 // in source order
  std::vector<std::string> names;            // spellings by name index, first spelling kept
  std::vector<UndefinedUse> undefined_uses;  // in source order
};

}  // namespace talint
