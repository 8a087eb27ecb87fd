#include "src/parser/grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

// The actions are dispatched by rule number; a renumbering of the grammar
// must show here before it reroutes an action.
TEST(GrammarTest, RoutedRuleNumbersKeepTheirProductions) {
  const struct {
    int rule;
    const char* text;
  } routed[] = {
      {2, "constant_section -> constant_declarations"},
      {3, "global_section -> global_declarations"},
      {4, "prototype_section -> prototype_declarations"},
      {5, "function_section -> function_definitions"},
      {8, "constant_declaration -> CONST IDENTIFIER expression \";\""},
      {19, "global_declarator -> IDENTIFIER"},
      {20, "global_declarator -> IDENTIFIER \"[\" expression \"]\""},
      {27, "prototype_declaration -> PROTO type_name IDENTIFIER \":\""},
      {30, "function_definition -> function_head local_declarations \";\" block"},
      {31, "function_definition -> function_head block"},
      {32, "function_head -> FUNC type_name IDENTIFIER parameter_part \":\""},
      {33, "function_head -> FUNC type_name FUNCTION_NAME parameter_part \":\""},
      {41, "parameter -> IDENTIFIER"},
      {42, "parameter -> IDENTIFIER \"[\" expression \"]\""},
      {49, "local_declarator -> IDENTIFIER"},
      {50, "local_declarator -> IDENTIFIER \"[\" expression \"]\""},
      {55, "block -> \"{\" error \"}\""},
      {56, "block -> \"{\" error \";\" statement_list \"}\""},
      {122, "call -> FUNCTION_NAME arguments"},
      {123, "call -> LIBRARY_NAME arguments"},
      {129, "location -> IDENTIFIER"},
  };
  for (const auto& r : routed) {
    EXPECT_EQ(std::string(grammar_rules[r.rule].text), r.text) << "rule " << r.rule;
  }
  EXPECT_EQ(rule_block_error_close, 55);
  EXPECT_EQ(rule_block_error_resume, 56);
}

// The symbols are parsed from the text at compile time; spot-check that the
// parse gives the codes the tables are built from.
TEST(GrammarTest, RuleTextsGiveTokenCodesAndNegatedNonterminals) {
  const GrammarRule& r56 = grammar_rules[56];
  EXPECT_EQ(r56.lhs, 24);  // block
  ASSERT_EQ(r56.length, 5);
  EXPECT_EQ(r56.rhs[0], '{');
  EXPECT_EQ(r56.rhs[1], 256);  // error
  EXPECT_EQ(r56.rhs[2], ';');
  EXPECT_EQ(r56.rhs[3], -34);  // statement_list
  EXPECT_EQ(r56.rhs[4], '}');
  EXPECT_EQ(grammar_rules[62].length, 7);
  EXPECT_EQ(grammar_rules[62].rhs[5], 267);  // ELSE
  EXPECT_EQ(grammar_rules[6].length, 0);     // (empty)
  EXPECT_EQ(grammar_rules[132].rhs[0], '^');
  EXPECT_EQ(grammar_rules[132].rhs[1], -45);  // primary
  EXPECT_STREQ(nonterminal_names[51], "subscript");
}

}  // namespace
}  // namespace talint
