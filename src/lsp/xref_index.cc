#include "src/lsp/xref_index.h"

#include <algorithm>

namespace talint::lsp {

XrefIndex index_cross_reference(CrossReference& xref) {
  std::stable_sort(xref.uses.begin(), xref.uses.end(), [](const NameUse& a, const NameUse& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  XrefIndex index;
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
