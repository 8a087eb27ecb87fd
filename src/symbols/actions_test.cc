#include "src/symbols/actions.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

// Uses repeat cheaply, but every change of the lists or resets of the flags
// is seen by the next use.
TEST(ActionsTest, RepeatedUsesFollowEveryChangeOfListsAndFlags) {
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  SymbolTables t;
  NamePool names;
  Diagnostics diagnostics{"t.src", &out, 0};
  Declarations d{t, names, diagnostics, listing};
  const int32_t g = intern_name(names, "g");
  const int32_t missing = intern_name(names, "missing");
  append(t.global_list, g);

  use_variable(d, 1, g, {});
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used_here, 0));
  reset(t.global_used_here);  // the end of a function
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used_here, 0));

  append(t.local_list, g);  // a local of the same name hides the global
  reset(t.global_used_here);
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.local_used, 0));
  EXPECT_FALSE(is_set(t.global_used_here, 0));
  clear(t.local_list);
  use_variable(d, 1, g, {});
  EXPECT_TRUE(is_set(t.global_used_here, 0));

  use_variable(d, 1, missing, {});
  use_variable(d, 1, missing, {});
  EXPECT_EQ(diagnostics.error_count, 2);  // an undefined variable is reported at every use
}

}  // namespace
}  // namespace talint
