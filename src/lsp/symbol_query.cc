/*
 * Answers what a cursor position refers to and where else that thing appears. target_at turns a
 * position into a Target, which the other queries expand into declarations, occurrences, a
 * definition or a prototype. A declared entity is identified by its name and scope together, so a
 * prototype and its function count as one. Indexes into the cross-reference use -1 for none, and
 * the lookups check their bounds.
 */
#include "src/lsp/symbol_query.h"

#include <algorithm>

namespace talint::lsp {
namespace {

// How well a range holds a position: 2 inside (its end excluded), 1 at its
// end, 0 not at all.
int closeness(const SourceRange& r, SourcePosition p) {
  if (!touches(r, p)) return 0;
  // For a name in columns 4 to 7, end excluded, positions 4 to 6 give 2 and position 7 gives 1, so
  // a cursor just behind a name still finds it.
  return p < r.end ? 2 : 1;
}

// The main body is left out because it is no named entity and must not match a target by its name
// field.
bool same_entity(const Declaration& d, const Target& target) {
  return d.kind != DeclarationKind::main_body && d.name == target.name && d.scope == target.scope;
}

int32_t first_of_kind(const CrossReference& xref, const Target& target, DeclarationKind kind) {
  for (int32_t i : entity_declarations(xref, target)) {
    if (xref.declarations[i].kind == kind) return i;
  }
  return -1;
}

}  // namespace

// Null for -1 as well as for an index past the end, so callers can pass a use's declaration
// without checking it first.
const Declaration* declaration_at(const CrossReference& xref, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= xref.declarations.size()) return nullptr;
  return &xref.declarations[index];
}

std::string_view spelling(const CrossReference& xref, int32_t name) {
  if (name < 0 || static_cast<std::size_t>(name) >= xref.names.size()) return {};
  return xref.names[name];
}

// Looks at declarations first and then at uses, and the order matters: the second pass measures
// each use against the declaration found in the first. With nothing at the position, the default
// Target comes back.
Target target_at(const Analysis& analysis, SourcePosition p) {
  const CrossReference& xref = analysis.cross_reference;
  Target best;
  int best_closeness = 0;
  // Of two names that hold the position equally well the earlier wins, and
  // a declaration wins over a use.
  const auto better = [&](const SourceRange& r) {
    const int c = closeness(r, p);
    if (c < best_closeness || c == 0) return false;
    // On a tie the new range must start strictly earlier, so the result does not depend on the
    // order in which candidates are visited.
    if (c == best_closeness && !(r.begin < best.range.begin)) return false;
    best_closeness = c;
    return true;
  };
  visit_near(
      analysis.index.declarations_by_position, p,
      [&](int32_t i) { return xref.declarations[i].name_range; },
      [&](int32_t i) {
        const Declaration& d = xref.declarations[i];
        if (better(d.name_range))
          best = {TargetKind::declared, d.name, d.scope, i, true, d.name_range};
      });
  const bool on_declaration = best_closeness > 0;
  // A copy, because `best` may already have been replaced by a use when the next use is compared
  // with the declaration.
  const Target declared = best;
  visit_near(
      xref.uses, p, [](const NameUse& u) { return u.range(); },
      [&](const NameUse& u) {
        const SourceRange r = u.range();
        if (u.name < 0) return;
        // A use takes over from a declaration only when strictly closer: the cursor inside the use
        // (2) but merely at the end of the declared name (1).
        if (on_declaration && closeness(r, p) <= closeness(declared.range, p)) return;
        if (!better(r)) return;
        const Declaration* d = declaration_at(xref, u.declaration);
        if (d != nullptr && d->kind != DeclarationKind::main_body) {
          best = {TargetKind::declared, d->name, d->scope, u.declaration, false, r};
        } else {
          // With no named declaration to point to, the target keeps the use's own scope, which
          // occurrences needs to tell apart undefined names spelled alike in different functions.
          best = {u.library ? TargetKind::library : TargetKind::undefined,
                  u.name,
                  u.scope,
                  -1,
                  false,
                  r};
        }
      });
  return best;
}

std::vector<int32_t> entity_declarations(const CrossReference& xref, const Target& target) {
  std::vector<int32_t> found;
  if (target.kind != TargetKind::declared) return found;
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    if (same_entity(xref.declarations[i], target)) found.push_back(static_cast<int32_t>(i));
  }
  return found;
}

std::vector<Occurrence> occurrences(const Analysis& analysis, const Target& target,
                                    bool with_declarations) {
  const CrossReference& xref = analysis.cross_reference;
  std::vector<Occurrence> found;
  switch (target.kind) {
    case TargetKind::none:
      return found;
    case TargetKind::declared:
      // Uses are recorded against one declaration each, so those of a prototype and of its
      // function must be gathered separately to find them all.
      for (int32_t i : entity_declarations(xref, target)) {
        if (with_declarations) found.push_back({xref.declarations[i].name_range, true});
        for_each_use_of(analysis, i, [&](const NameUse& u) {
          if (u.name >= 0) found.push_back({u.range(), false});
        });
      }
      break;
    case TargetKind::library:
    case TargetKind::undefined:
      for (const NameUse& u : xref.uses) {
        // A library name is the same thing throughout the program, so its scope is not compared.
        // An undefined name belongs only if it has no declaration and stands in the target's
        // scope.
        const bool belongs = u.name == target.name &&
                             (target.kind == TargetKind::library
                                  ? u.library
                                  : !u.library && declaration_at(xref, u.declaration) == nullptr &&
                                        u.scope == target.scope);
        if (belongs) found.push_back({u.range(), false});
      }
      break;
  }
  // Gathering declaration by declaration leaves the list in groups, not in source order. A stable
  // sort also keeps entries with the same start in the order they were found.
  std::stable_sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) {
    return a.range.begin < b.range.begin;
  });
  return found;
}

int32_t definition_of(const CrossReference& xref, const Target& target) {
  if (target.kind != TargetKind::declared) return -1;
  const int32_t function = first_of_kind(xref, target, DeclarationKind::function);
  // If a call resolves to a prototype and a function of that name exists, the function wins.
  // Variables, and prototypes without a function, fall back to the target's own declaration.
  return function >= 0 ? function : target.declaration;
}

int32_t declaration_of(const CrossReference& xref, const Target& target) {
  if (target.kind != TargetKind::declared) return -1;
  const int32_t prototype = first_of_kind(xref, target, DeclarationKind::prototype);
  // The mirror of definition_of: the prototype is preferred, and what has none is declared where
  // it is defined.
  return prototype >= 0 ? prototype : definition_of(xref, target);
}

int32_t scope_at(const CrossReference& xref, SourcePosition p) {
  int32_t found = -1;
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    const Declaration& d = xref.declarations[i];
    if (d.kind != DeclarationKind::function && d.kind != DeclarationKind::main_body) continue;
    if (!touches(d.range, p)) continue;
    // Functions do not nest; of overlapping ranges the later start is the inner.
    if (found < 0 || xref.declarations[found].range.begin < d.range.begin) {
      found = static_cast<int32_t>(i);
    }
  }
  return found;
}

// An int array parameter reads "int[] parameter". Constants and the main body are described
// without a type.
std::string declaration_detail(const Declaration& d, bool prototype_as_function) {
  const std::string type = std::string(d.type) + (d.array ? "[]" : "");
  switch (d.kind) {
    case DeclarationKind::constant:
      return "constant";
    case DeclarationKind::global:
      return type + " global";
    case DeclarationKind::prototype:
      return type + (prototype_as_function ? " function" : " prototype");
    case DeclarationKind::function:
      return type + " function";
    case DeclarationKind::parameter:
      return type + " parameter";
    case DeclarationKind::local:
      return type + " local";
    case DeclarationKind::main_body:
      return "main body";
  }
  return {};
}

}  // namespace talint::lsp
