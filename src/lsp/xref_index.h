// The cross-reference arranged for the questions the server asks of it: the
// name at a position, by binary search, and the uses of a declaration, in
// the order of their positions. Made once for each analysis.
#pragma once

#include <cstdint>
#include <vector>

#include "src/ground/source_range.h"
#include "src/symbols/cross_reference.h"

namespace talint::lsp {

struct XrefIndex {
  std::vector<int32_t> declarations_by_position;  // named ones, by where their name begins
  // The uses of declaration i are uses_by_declaration[use_starts[i] .. use_starts[i + 1]).
  std::vector<uint32_t> use_starts;
  std::vector<int32_t> uses_by_declaration;
};

// Sorts the uses by position (they are recorded as the parse reduces, which
// is not always in order) and indexes them, in the blocks of `reuse`.
XrefIndex index_cross_reference(CrossReference& xref, XrefIndex reuse = {});

// Visits, of the items sorted by where they begin, those whose range may
// hold `p`: the last to begin at or before it, back past any that begin as
// it does and the one before them, which may end at `p`.
template <typename Items, typename RangeOf, typename Visit>
void visit_near(const Items& items, SourcePosition p, RangeOf range_of, Visit visit) {
  std::size_t low = 0;
  std::size_t high = items.size();
  while (low < high) {  // the first item that begins after p
    const std::size_t mid = low + (high - low) / 2;
    if (p < range_of(items[mid]).begin) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  for (std::size_t i = low, seen = 0; i-- > 0; ++seen) {
    const SourceRange r = range_of(items[i]);
    if (seen >= 2 && r.end < p) break;
    visit(items[i]);
    if (seen >= 1 && r.end < p) break;
  }
}

}  // namespace talint::lsp
