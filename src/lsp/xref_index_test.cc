#include "src/lsp/xref_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "src/lsp/symbol_query.h"
#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// The name at a position as a look at every declaration, then every use,
// finds it: inside beats at the end, a declaration beats a use, the first
// beats a later one.
Target by_every_name(const CrossReference& xref, SourcePosition p) {
  const auto closeness = [&](const SourceRange& r) {
    return touches(r, p) ? (p < r.end ? 2 : 1) : 0;
  };
  Target best;
  int most = 0;
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    const Declaration& d = xref.declarations[i];
    if (d.kind == DeclarationKind::main_body || closeness(d.name_range) <= most) continue;
    most = closeness(d.name_range);
    best = {TargetKind::declared, d.name, d.scope, static_cast<int32_t>(i), true, d.name_range};
  }
  for (const NameUse& u : xref.uses) {
    if (closeness(u.range()) <= most) continue;
    most = closeness(u.range());
    const bool declared = u.declaration >= 0;
    best = {
        declared ? TargetKind::declared : (u.library ? TargetKind::library : TargetKind::undefined),
        u.name,
        declared ? xref.declarations[u.declaration].scope : u.scope,
        u.declaration,
        false,
        u.range()};
  }
  return best;
}

// Every position of the sample, and of names that touch ("a+b", "b" given
// before "a" as the parse may record them), finds by binary search what a
// look at every name finds.
TEST(XrefIndexTest, TheNameAtEveryPositionIsFoundByBinarySearch) {
  Analysis touching;
  touching.cross_reference.names = {"a", "b"};
  touching.cross_reference.declarations.push_back(
      {0, DeclarationKind::global, "int", false, true, span(1, 5, 6), span(1, 5, 6), -1});
  touching.cross_reference.uses = {use_of(1, -1, false, false, span(2, 3, 4), -1),
                                   use_of(0, 0, false, false, span(2, 1, 2), -1),
                                   use_of(1, -1, false, false, span(2, 2, 3), -1)};
  for (Analysis a : {sample_analysis(), touching}) {
    const CrossReference unsorted = a.cross_reference;
    a.index = index_cross_reference(a.cross_reference);
    ASSERT_TRUE(std::is_sorted(
        a.cross_reference.uses.begin(), a.cross_reference.uses.end(),
        [](const NameUse& x, const NameUse& y) { return x.range().begin < y.range().begin; }));
    for (int64_t line = 0; line <= 12; ++line) {
      for (int64_t column = 0; column <= 34; ++column) {
        const Target want = by_every_name(unsorted, {line, column});
        const Target got = target_at(a, {line, column});
        ASSERT_EQ(static_cast<int>(got.kind), static_cast<int>(want.kind)) << line << ":" << column;
        EXPECT_EQ(got.name, want.name) << line << ":" << column;
        EXPECT_EQ(got.range, want.range) << line << ":" << column;
        EXPECT_EQ(got.on_declaration, want.on_declaration) << line << ":" << column;
      }
    }
  }
}

// Uses sorted as a stable sort by position would: in order, a call's name
// after its arguments, ties among both the uses kept in place and those set
// aside, a use far ahead of the rest, reversed.
TEST(XrefIndexTest, SortsTheUsesAsAStableSortWould) {
  using Positions = std::vector<std::pair<int64_t, int64_t>>;
  const std::vector<Positions> cases = {
      {},
      {{1, 1}, {1, 5}, {2, 1}},
      {{1, 5}, {1, 9}, {1, 1}, {2, 3}, {2, 7}, {2, 1}},
      {{1, 5}, {1, 5}, {1, 1}, {1, 5}, {1, 1}, {1, 9}, {1, 1}},
      {{9, 1}, {1, 1}, {2, 1}, {1, 1}, {3, 1}, {9, 1}, {2, 1}},
      {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {1, 1}},
  };
  for (const Positions& positions : cases) {
    CrossReference xref;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const auto [line, column] = positions[i];
      xref.uses.push_back(
          use_of(static_cast<int32_t>(i), -1, false, false, span(line, column, column + 1), -1));
    }
    std::vector<NameUse> want = xref.uses;
    std::stable_sort(want.begin(), want.end(), [](const NameUse& a, const NameUse& b) {
      return a.range().begin < b.range().begin;
    });
    index_cross_reference(xref);
    ASSERT_EQ(xref.uses.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(xref.uses[i].name, want[i].name) << testing::PrintToString(positions) << " " << i;
    }
  }
}

// The uses of each declaration, in order, and none of an index that leads
// nowhere.
TEST(XrefIndexTest, GroupsTheUsesOfEachDeclaration) {
  Analysis a = sample_analysis();
  a.cross_reference.uses.push_back(use_of(0, 99, false, false, span(11, 1, 2), -1));
  std::swap(a.cross_reference.uses[0], a.cross_reference.uses[7]);
  a.index = index_cross_reference(a.cross_reference);
  const auto lines_of = [&](int32_t declaration) {
    std::vector<int64_t> lines;
    for_each_use_of(a, declaration, [&](const NameUse& u) { lines.push_back(u.line); });
    return lines;
  };
  EXPECT_EQ(lines_of(kSize), (std::vector<int64_t>{2, 9}));
  EXPECT_EQ(lines_of(kTotal), (std::vector<int64_t>{6, 9}));
  EXPECT_EQ(lines_of(kR), (std::vector<int64_t>{5, 6}));
  EXPECT_EQ(lines_of(kTable), std::vector<int64_t>{});
  EXPECT_EQ(lines_of(99), std::vector<int64_t>{});
  EXPECT_EQ(lines_of(-1), std::vector<int64_t>{});
}

// A use keeps its range in 24 bytes; what lies past its fields' reach is
// held at their largest, and a range over lines is empty at its start.
TEST(XrefIndexTest, AUseHoldsItsRangeInTwentyFourBytes) {
  static_assert(sizeof(NameUse) <= 24);
  NameUse u;
  u.set_range({{3, 7}, {3, 12}});
  EXPECT_EQ(u.range(), (SourceRange{{3, 7}, {3, 12}}));
  u.set_range({{int64_t{1} << 40, int64_t{1} << 35}, {int64_t{1} << 40, int64_t{1} << 36}});
  EXPECT_EQ(u.range(), (SourceRange{{UINT32_MAX, UINT32_MAX}, {UINT32_MAX, (1 << 30) - 1}}));
  u.set_range({{2, 5}, {4, 1}});
  EXPECT_EQ(u.range(), (SourceRange{{2, 5}, {2, 5}}));
}

}  // namespace
}  // namespace talint::lsp::test
