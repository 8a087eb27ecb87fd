// The dispatch from a reduced rule to its action.
#include "src/check/run_host.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "tests/check_in_memory.h"
#include "tests/run_fixture.h"

namespace talint {
namespace {

// What an action can change, from a run that has one name, "printf" (index
// 0), as a known function, and keeps a cross-reference with one untyped
// declaration.
struct Observed {
  std::string out, listing;
  int64_t errors;
  int32_t lists[4];
  std::size_t flags;
  int library_flags;
  std::size_t declarations;
  std::string first_type;
  bool operator==(const Observed&) const = default;
};

Observed run_rule(int rule, CheckDepth depth = CheckDepth::analysis) {
  talint_test::RunFixture f({}, depth);
  talint::Run& run = f.run;
  intern_name(run.names, "printf");
  append(run.symbols.function_list, 0);
  run.symbols.function_state.push_back(FunctionState::declared);
  CrossReference& xref = run.cross_reference;
  xref.declarations.emplace_back();
  // Every name operand is "printf", every type_name "int".
  int32_t rhs[7] = {};
  if (rule >= 0) {
    if (int k = grammar_rules[rule].type_operand; k > 0) rhs[k - 1] = INT;
    run_action(run, rule, rhs, nullptr);
  }
  const SymbolTables& t = run.symbols;
  int library = 0;
  for (uint64_t word : t.library_used_anywhere.words) library += std::popcount(word);
  return {
      f.out_text,
      f.listing_text,
      run.diagnostics.error_count,
      {count(t.constant_list), count(t.global_list), count(t.function_list), count(t.local_list)},
      t.global_used.set_positions.size() + t.local_used.set_positions.size() +
          t.function_used.set_positions.size(),
      library,
      xref.declarations.size(),
      std::string(xref.declarations[0].type)};
}

TEST(ActionsTest, ExactlyTheRoutedRulesDoSomething) {
  const Observed untouched = run_rule(-1);
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    EXPECT_EQ(run_rule(rule) != untouched, has_action(grammar_rules[rule])) << "rule " << rule;
  }
  // In a classic run, which the classic host does not call the others for.
  const Observed untouched_classic = run_rule(-1, CheckDepth::classic);
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    EXPECT_EQ(run_rule(rule, CheckDepth::classic) != untouched_classic,
              has_action(grammar_rules[rule]) && acts_in_classic(grammar_rules[rule].action))
        << "rule " << rule << " in a classic run";
  }
}

// What the dispatch takes from each rule besides the name: a declarator with
// brackets declares an array.
TEST(ActionsTest, DeclarationsWithBracketsAreArrays) {
  const char* source =
      "const N 4;\n"
      "int g, ga[N];\n"
      "proto char p:\n"
      "func pnt f(int a; char aa[2]): int l, la[3]; { return a; }\n"
      "{ }\n";
  const CrossReference xref =
      talint_test::check_in_memory(
          {.source_name = "t.src", .text = source, .depth = CheckDepth::analysis})
          .result.cross_reference;
  std::vector<std::string> found;
  for (const Declaration& d : xref.declarations) {
    if (d.name < 0) continue;
    found.push_back(xref.names[static_cast<std::size_t>(d.name)] + (d.array ? " array" : ""));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"N", "g", "ga array", "p", "a", "aa array", "f", "l",
                                             "la array"}));
}

}  // namespace
}  // namespace talint
