// Questions the features ask of a cross-reference: what name stands at a
// position, which declarations make one entity, where its uses are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/source_range.h"
#include "src/lsp/analysis.h"
#include "src/symbols/cross_reference.h"

namespace talint::lsp {

enum class TargetKind : uint8_t { none, declared, library, undefined };

struct Target {
  TargetKind kind = TargetKind::none;
  int32_t name = -1;         // name index
  int32_t scope = -1;        // of the entity's declarations; of the use for an undefined name
  int32_t declaration = -1;  // the declaration at the position, or the one the use names
  bool on_declaration = false;
  SourceRange range;  // the occurrence at the position
};

// Indices are checked, so a cross-reference that contradicts itself gives
// no answer rather than a wrong read.
const Declaration* declaration_at(const CrossReference& xref, int32_t index);
std::string_view spelling(const CrossReference& xref, int32_t name);

// A position inside a name wins over one just past another name's end.
Target target_at(const Analysis& analysis, SourcePosition p);

// The declarations of the target's name in its scope, in source order: a
// function with its prototypes, a variable with its redeclarations.
std::vector<int32_t> entity_declarations(const CrossReference& xref, const Target& target);

struct Occurrence {
  SourceRange range;
  bool declaration = false;
};

// The entity's uses and, when asked, its declarations, in source order.
std::vector<Occurrence> occurrences(const Analysis& analysis, const Target& target,
                                    bool with_declarations);

// The uses of the declaration, in the order of their positions.
template <typename Visit>
void for_each_use_of(const Analysis& analysis, int32_t declaration, Visit visit) {
  const XrefIndex& index = analysis.index;
  if (declaration < 0 || static_cast<std::size_t>(declaration) + 1 >= index.use_starts.size()) {
    return;
  }
  for (uint32_t i = index.use_starts[declaration]; i < index.use_starts[declaration + 1]; ++i) {
    visit(analysis.cross_reference.uses[index.uses_by_declaration[i]]);
  }
}

// Definition: the function's definition, else the declaration. Declaration:
// the prototype, else the definition. -1 when the target has none.
int32_t definition_of(const CrossReference& xref, const Target& target);
int32_t declaration_of(const CrossReference& xref, const Target& target);

// What a declaration is, in a few words: "int[] global", "char prototype",
// "constant", "main body". Where a prototype and its function are one
// entity, `prototype_as_function` says "function" for both.
std::string declaration_detail(const Declaration& d, bool prototype_as_function = false);

// The innermost function or main body whose range holds the position, or -1.
int32_t scope_at(const CrossReference& xref, SourcePosition p);

}  // namespace talint::lsp
