// rule_has_action, which the parse uses to leave out calls, against run_action.
#include "src/driver/run_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace talint {
namespace {

// What an action can change, from a run that has one name, "printf" (index
// 0), as a known function.
struct Observed {
  // The defaulted comparison covers each field, so an effect shows if it changes a text, a count
  // or a flag.
  std::string out, listing;
  int64_t errors;
  int32_t lists[4];
  std::size_t flags;
  int library_flags;
  bool operator==(const Observed&) const = default;
};

// A negative rule runs nothing and gives the state to compare with.
Observed run_rule(int rule) {
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  auto run = std::make_unique<Run>();
  run->diagnostics.out = &out;
  run->files.listing = &listing;
  intern_name(run->names, "printf");
  append(run->symbols.function_list, 0);
  // The state stands beside the entry just added to function_list, so the function counts as
  // declared.
  run->symbols.function_state.push_back(FunctionState::declared);
  // With zeros, every right-hand value that an action takes as a name means name 0, "printf".
  const int32_t rhs[7] = {};
  if (rule >= 0) run_action(*run, rule, rhs, nullptr);
  const SymbolTables& t = run->symbols;
  int library = 0;
  for (uint8_t flag : t.library_used_anywhere) library += flag;
  return {
      out_text,
      listing_text,
      run->diagnostics.error_count,
      {count(t.constant_list), count(t.global_list), count(t.function_list), count(t.local_list)},
      t.global_used_here.set_positions.size() + t.global_used_anywhere.set_positions.size() +
          t.local_used.set_positions.size() + t.function_used_here.set_positions.size() +
          t.function_used_anywhere.set_positions.size(),
      library};
}

TEST(ActionsTest, ExactlyTheRoutedRulesDoSomething) {
  const Observed untouched = run_rule(-1);
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    // The check works both ways: it fails for a routed rule that leaves no trace and for an
    // unrouted one that does. A case added to run_action must therefore be added to routed_rules
    // too.
    EXPECT_EQ(run_rule(rule) != untouched, rule_has_action(rule)) << "rule " << rule;
  }
}

}  // namespace
}  // namespace talint
