#include "src/symbols/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talint {
namespace {

// The tables, pool and diagnostics of one run, with its output in memory.
class DeclarationsTest : public ::testing::Test {
 protected:
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  SymbolTables t;
  NamePool names;
  Diagnostics diagnostics{"t.src", &out, 0};
  CheckContext d{t, names, diagnostics, listing};
};

// Uses repeat cheaply, but every change of the lists or resets of the flags
// is seen by the next use.
TEST_F(DeclarationsTest, RepeatedUsesFollowEveryChangeOfListsAndFlags) {
  const int32_t g = intern_name(names, "g");
  const int32_t missing = intern_name(names, "missing");
  append(t.global_list, g);

  use_variable(d, 1, g, {});
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used, 0));
  reset(t.global_used);  // the end of a function
  EXPECT_TRUE(was_set(t.global_used, 0));
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used, 0));
  reset_all(t.global_used);  // the end of the prototypes
  EXPECT_FALSE(was_set(t.global_used, 0));
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used, 0) && was_set(t.global_used, 0));

  append(t.local_list, g);  // a local of the same name hides the global
  reset(t.global_used);
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.local_used, 0));
  EXPECT_FALSE(is_set(t.global_used, 0));
  clear(t.local_list);
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used, 0));

  use_variable(d, 1, missing, {});
  use_variable(d, 1, missing, {});
  EXPECT_EQ(diagnostics.error_count, 2);  // an undefined variable is reported at every use
}

// Each first use of a global sets both its flags, whether they have room or
// must grow, and repeats set nothing more.
TEST_F(DeclarationsTest, FirstUsesOfGlobalsSetBothFlagsWhateverTheirRoom) {
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < 70; ++i) {
    append(t.global_list, intern_name(names, "g" + std::to_string(i)));
    expected.push_back(i);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < 70; ++i) use_variable(d, 1, t.global_list.entries[i], {});
  }
  EXPECT_EQ(set_in_order(t.global_used), expected);
  reset(t.global_used);
  EXPECT_EQ(first_clear(t.global_used, FlagArray::kWasSet, 0, 70), 70);
  EXPECT_EQ(first_clear(t.global_used, FlagArray::kSet, 0, 70), 0);
  EXPECT_EQ(diagnostics.error_count, 0);
}

// The same for locals, in a first scope whose flags must grow and a second
// that finds room left by the first; a local hides the global of its name.
TEST_F(DeclarationsTest, FirstUsesOfLocalsSetTheirFlagsWhateverTheirRoom) {
  const int32_t shadowed = intern_name(names, "l3");
  append(t.global_list, shadowed);
  for (int32_t locals : {70, 5}) {
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < locals; ++i) {
      declare_local_variable(d, 1, intern_name(names, "l" + std::to_string(i)), {}, false);
      expected.push_back(i);
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < locals; ++i) use_variable(d, 1, t.local_list.entries[i], {});
    }
    EXPECT_EQ(set_in_order(t.local_used), expected);
    EXPECT_TRUE(t.global_used.set_positions.empty());
    reset_function_scope(t);
  }
  EXPECT_EQ(diagnostics.error_count, 0);
}

// Declarations find their earlier ones whether their list had room or grew.
TEST_F(DeclarationsTest, RedeclarationsAreFoundWhateverTheRoomOfTheList) {
  for (int i = 0; i < 70; ++i) {
    declare_global(d, 1, intern_name(names, "g" + std::to_string(i)), {}, false);
    declare_constant(d, intern_name(names, "c" + std::to_string(i)), {});
  }
  const int32_t again = intern_name(names, "g33");
  declare_global(d, 2, again, {}, false);
  EXPECT_EQ(count(t.global_list), 71);
  EXPECT_EQ(count(t.constant_list), 70);
  EXPECT_EQ(find_first(t.global_list, again), 33);
  EXPECT_EQ(find_first(t.constant_list, intern_name(names, "c69")), 69);
  EXPECT_EQ(out_text, "Error t.src 2 : Variable redeclaration. (g33)\n");
}

// Room made before the first declaration, for fewer names than come or for
// more, changes nothing that the lists and the uses answer.
TEST(ActionsTest, RoomForNamesMadeAtOnceKeepsTheListsAnswers) {
  for (std::size_t room : {0, 40, 1000}) {
    std::string out_text;
    TextSink out = sink_to_memory(out_text);
    SymbolTables t;
    NamePool names;
    Diagnostics diagnostics{"t.src", &out, 0};
    CheckContext d{t, names, diagnostics, out};
    expect_names(t, room);
    for (int i = 0; i < 70; ++i) {
      declare_global(d, 1, intern_name(names, "g" + std::to_string(i)), {}, false);
      declare_constant(d, intern_name(names, "c" + std::to_string(i)), {});
    }
    declare_global(d, 2, intern_name(names, "g33"), {}, false);
    for (int pass = 0; pass < 2; ++pass) use_variable(d, 3, intern_name(names, "g69"), {});
    EXPECT_EQ(set_in_order(t.global_used), std::vector<int32_t>{69}) << room;
    EXPECT_EQ(count(t.global_list), 71) << room;
    EXPECT_EQ(find_first(t.global_list, intern_name(names, "g69")), 69) << room;
    EXPECT_EQ(find_first(t.constant_list, intern_name(names, "c40")), 40) << room;
    EXPECT_EQ(out_text, "Error t.src 2 : Variable redeclaration. (g33)\n") << room;
  }
}

// A zeroed table keeps its entries as it grows, and its new ones are zero.
TEST(ActionsTest, ZeroedTablesGrowKeepingTheirEntries) {
  ZeroedTable<uint64_t> table;
  grow(table, 3);
  table.at[2] = 7;
  grow(table, 1 << 20);
  EXPECT_EQ(table.at[2], 7u);
  EXPECT_EQ(table.at[0], 0u);
  EXPECT_EQ(table.at[(1 << 20) - 1], 0u);
  EXPECT_EQ(table.size, std::size_t{1} << 20);
}

// The set flags come out in increasing order whether few of them are set or
// most, each once, and a reset empties them.
TEST(ActionsTest, SetFlagsAreListedInOrderSparseOrDense) {
  FlagArray flags;
  for (int32_t p : {90, 3, 41}) set_flag(flags, p);
  EXPECT_EQ(set_in_order(flags), (std::vector<int32_t>{3, 41, 90}));
  reset(flags);
  for (int32_t p = 9; p >= 0; --p) set_flag(flags, p);
  set_flag(flags, 4);
  EXPECT_EQ(set_in_order(flags), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  reset(flags);
  EXPECT_TRUE(set_in_order(flags).empty());
}

// The library functions' flags come out in table order, across the words
// that hold them, and a reset empties them.
TEST(ActionsTest, LibraryFlagsAreListedInTableOrder) {
  LibraryFlags flags;
  EXPECT_FALSE(any_set(flags));
  for (int32_t i : {library_count - 1, 0, 63, 64, 5, 63}) set_flag(flags, i);
  std::vector<int32_t> found;
  for_each_set(flags, [&](int32_t i) { found.push_back(i); });
  EXPECT_EQ(found, (std::vector<int32_t>{0, 5, 63, 64, library_count - 1}));
  reset(flags);
  EXPECT_FALSE(any_set(flags));
}

}  // namespace
}  // namespace talint
