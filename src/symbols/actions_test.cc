// has_action, by which the parse leaves out calls, against run_action.
#include "src/symbols/actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/driver/run.h"

namespace talint {
namespace {

// What an action can change, from a run that has one name, "printf" (index
// 0), as a known function.
struct Observed {
  std::string out, listing;
  int64_t errors;
  int32_t lists[4];
  std::size_t flags;
  int library_flags;
  bool operator==(const Observed&) const = default;
};

Observed run_rule(int rule) {
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  auto run = std::make_unique<Run>();
  run->files.out = &out;
  run->files.listing = &listing;
  intern_name(run->names, "printf");
  append(run->symbols.function_list, 0);
  run->symbols.function_state.push_back(1);
  const int32_t rhs[7] = {};
  if (rule >= 0) run_action(*run, rule, rhs);
  const SymbolTables& t = run->symbols;
  int library = 0;
  for (uint8_t flag : t.library_used_anywhere) library += flag;
  return {
      out_text,
      listing_text,
      run->error_count,
      {count(t.constant_list), count(t.global_list), count(t.function_list), count(t.local_list)},
      t.global_used_here.set_positions.size() + t.global_used_anywhere.set_positions.size() +
          t.local_used.set_positions.size() + t.function_used_here.set_positions.size() +
          t.function_used_anywhere.set_positions.size(),
      library};
}

TEST(ActionsTest, ExactlyTheRoutedRulesDoSomething) {
  const Observed untouched = run_rule(-1);
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    EXPECT_EQ(run_rule(rule) != untouched, has_action(grammar_rules[rule])) << "rule " << rule;
  }
}

// Uses repeat cheaply, but every change of the lists or resets of the flags
// is seen by the next use.
TEST(ActionsTest, RepeatedUsesFollowEveryChangeOfListsAndFlags) {
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  auto run = std::make_unique<talint::Run>();
  run->files.out = &out;
  run->files.listing = &listing;
  SymbolTables& t = run->symbols;
  const int32_t g = intern_name(run->names, "g");
  const int32_t missing = intern_name(run->names, "missing");
  append(t.global_list, g);

  use_variable(*run, g);
  use_variable(*run, g);
  EXPECT_TRUE(is_set(t.global_used_here, 0));
  reset(t.global_used_here);  // the end of a function
  use_variable(*run, g);
  EXPECT_TRUE(is_set(t.global_used_here, 0));

  append(t.local_list, g);  // a local of the same name hides the global
  reset(t.global_used_here);
  use_variable(*run, g);
  EXPECT_TRUE(is_set(t.local_used, 0));
  EXPECT_FALSE(is_set(t.global_used_here, 0));
  clear(t.local_list);
  use_variable(*run, g);
  EXPECT_TRUE(is_set(t.global_used_here, 0));

  use_variable(*run, missing);
  use_variable(*run, missing);
  EXPECT_EQ(run->error_count, 2);  // an undefined variable is reported at every use
}

}  // namespace
}  // namespace talint
