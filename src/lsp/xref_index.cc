#include "src/lsp/xref_index.h"

#include <algorithm>
#include <utility>

namespace talint::lsp {

namespace {

bool begins_before(const NameUse& a, const NameUse& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// A stable sort for uses that come nearly in order: those that begin before
// a use kept ahead of them (a call's name, recorded after its arguments)
// are sorted on their own and merged back from the end. A use kept and a
// later one that begins as it does stay in that order, since the later one
// is set aside only behind a use that begins after both.
void sort_by_position(std::vector<NameUse>& uses) {
  std::vector<NameUse> late;
  std::size_t kept = 0;
  for (const NameUse& u : uses) {
    if (kept > 0 && begins_before(u, uses[kept - 1])) {
      late.push_back(u);
    } else {
      uses[kept++] = u;
    }
  }
  if (late.empty()) return;
  std::stable_sort(late.begin(), late.end(), begins_before);
  std::size_t to = uses.size();
  std::size_t from_late = late.size();
  while (from_late > 0) {
    if (kept > 0 && begins_before(late[from_late - 1], uses[kept - 1])) {
      uses[--to] = uses[--kept];
    } else {
      uses[--to] = late[--from_late];
    }
  }
}

}  // namespace

XrefIndex index_cross_reference(CrossReference& xref, XrefIndex reuse) {
  sort_by_position(xref.uses);
  XrefIndex index = std::move(reuse);
  index.declarations_by_position.clear();
  const std::size_t declarations = xref.declarations.size();
  for (std::size_t i = 0; i < declarations; ++i) {
    const Declaration& d = xref.declarations[i];
    if (d.kind != DeclarationKind::main_body && d.name >= 0) {
      index.declarations_by_position.push_back(static_cast<int32_t>(i));
    }
  }
  std::stable_sort(index.declarations_by_position.begin(), index.declarations_by_position.end(),
                   [&](int32_t a, int32_t b) {
                     return xref.declarations[a].name_range.begin <
                            xref.declarations[b].name_range.begin;
                   });
  // A count per declaration, then the starts, then each use in its place.
  index.use_starts.assign(declarations + 1, 0);
  const auto owner = [&](const NameUse& u) {
    return u.declaration >= 0 && static_cast<std::size_t>(u.declaration) < declarations
               ? static_cast<std::size_t>(u.declaration)
               : declarations;
  };
  for (const NameUse& u : xref.uses) {
    if (owner(u) < declarations) ++index.use_starts[owner(u) + 1];
  }
  for (std::size_t i = 0; i < declarations; ++i) index.use_starts[i + 1] += index.use_starts[i];
  index.uses_by_declaration.resize(index.use_starts[declarations]);
  std::vector<uint32_t> next(index.use_starts.begin(), index.use_starts.end() - 1);
  for (std::size_t u = 0; u < xref.uses.size(); ++u) {
    const std::size_t d = owner(xref.uses[u]);
    if (d < declarations) index.uses_by_declaration[next[d]++] = static_cast<int32_t>(u);
  }
  return index;
}

}  // namespace talint::lsp
