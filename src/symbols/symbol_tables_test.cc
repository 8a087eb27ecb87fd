#include "src/symbols/symbol_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace talint {
namespace {

// The flags a scope sets, kept or cleared by the scope's reset and the
// sections' reset_all, and found clear eight at a time, across a word's end
// and past the end of the flags' table.
TEST(FlagArrayTest, FirstClearFindsEachFlagNotSetWhereverItIs) {
  struct Case {
    std::vector<int32_t> set;  // in one scope, reset at its end
    std::vector<int32_t> set_now;
    int32_t n;
    std::vector<int32_t> clear_now;  // kSet clear, below n
    std::vector<int32_t> never_set;  // kWasSet clear, below n
  };
  const Case cases[] = {
      {{}, {}, 3, {0, 1, 2}, {0, 1, 2}},
      {{0, 1, 2, 3, 4, 5, 6, 7}, {8}, 10, {0, 1, 2, 3, 4, 5, 6, 7, 9}, {9}},
      {{}, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 17, {7}, {7}},
      {{16}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 18, {16, 17}, {17}},
  };
  for (const Case& c : cases) {
    FlagArray flags;
    for (int32_t p : c.set) set_flag(flags, p);
    reset(flags);
    for (int32_t p : c.set_now) set_flag(flags, p);
    for (auto [bit, expected] :
         {std::pair{FlagArray::kSet, c.clear_now}, std::pair{FlagArray::kWasSet, c.never_set}}) {
      std::vector<int32_t> found;
      for (int32_t p = first_clear(flags, bit, 0, c.n); p < c.n;
           p = first_clear(flags, bit, p + 1, c.n))
        found.push_back(p);
      EXPECT_EQ(found, expected) << "n " << c.n << ", bit " << int{bit};
    }
    reset_all(flags);
    EXPECT_EQ(first_clear(flags, FlagArray::kWasSet, 0, c.n), 0);
  }
}

}  // namespace
}  // namespace talint
