/*
 * Checks the compiled rule table from two sides. The first test walks the whole table next to a
 * hand-written list of the rules that carry an action or end error recovery, and expects the rest
 * to have neither. The second looks at a few chosen rules to see that each kind of word in a rule
 * text gave the right code.
 */
#include "src/parser/grammar.h"

#include <gtest/gtest.h>

#include <string>

#include "src/scanner/token.h"

namespace talint {
namespace {

// The rule numbers, with their actions and the $k each takes (and the $k of
// a function's type), are an interface: this is the table of them, written
// out to catch an annotation moved to a neighbouring rule or a renumbering.
TEST(GrammarTest, AnnotatedRulesKeepTheirProductionsActionsAndOperands) {
  using enum RuleAction;
  // type_operand comes last and has a default, so rows for rules without a type can leave it out.
  struct Annotated {
    int rule;
    const char* text;
    RuleAction action;
    int operand;
    bool ends_recovery;
    int type_operand = 0;
  };
  // The rows must be in ascending order of rule number, because the loop below goes through them
  // with a single cursor. A row out of order is never reached, and its rule is then judged as one
  // without annotations.
  const Annotated annotated[] = {
      {2, "constant_section -> constant_declarations", end_constant_section, 0, false},
      {3, "global_section -> global_declarations", end_global_section, 0, false},
      {4, "prototype_section -> prototype_declarations", end_prototype_section, 0, false},
      {5, "function_section -> function_definitions", begin_main, 0, false},
      {8, "constant_declaration -> CONST IDENTIFIER expression \";\"", declare_constant, 2, false},
      {11, "global_declaration -> type_name global_item_list \";\"", set_declared_type, 0, false,
       1},
      {19, "global_declarator -> IDENTIFIER", declare_global, 1, false},
      {20, "global_declarator -> IDENTIFIER \"[\" expression \"]\"", declare_global, 1, false},
      {27, "prototype_declaration -> PROTO type_name IDENTIFIER \":\"", declare_prototype, 3, false,
       2},
      {30, "function_definition -> function_head local_declarations \";\" block", end_function, 0,
       false},
      {31, "function_definition -> function_head block", end_function, 0, false},
      {32, "function_head -> FUNC type_name IDENTIFIER parameter_part \":\"", define_function, 3,
       false, 2},
      {33, "function_head -> FUNC type_name FUNCTION_NAME parameter_part \":\"", define_function, 3,
       false, 2},
      {38, "parameter_group -> type_name parameter_list", set_declared_type, 0, false, 1},
      {41, "parameter -> IDENTIFIER", declare_parameter, 1, false},
      {42, "parameter -> IDENTIFIER \"[\" expression \"]\"", declare_parameter, 1, false},
      {45, "local_declaration -> type_name local_declarator_list", set_declared_type, 0, false, 1},
      {46, "local_declaration -> CONST type_name local_declarator_list", set_declared_type, 0,
       false, 2},
      {49, "local_declarator -> IDENTIFIER", declare_local_variable, 1, false},
      {50, "local_declarator -> IDENTIFIER \"[\" expression \"]\"", declare_local_variable, 1,
       false},
      {55, "block -> \"{\" error \"}\"", none, 0, true},
      {56, "block -> \"{\" error \";\" statement_list \"}\"", none, 0, true},
      {122, "call -> FUNCTION_NAME arguments", use_function, 1, false},
      {123, "call -> LIBRARY_NAME arguments", use_library, 1, false},
      {129, "location -> IDENTIFIER", use_variable, 1, false},
  };
  std::size_t next = 0;
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    const GrammarRule& r = grammar_rules[rule];
    // The bound is tested first because the list ends with rule 129 while the loop goes on to 132.
    if (next < std::size(annotated) && annotated[next].rule == rule) {
      const Annotated& a = annotated[next++];
      // Wrapping one side in std::string compares the characters; two plain char pointers would be
      // compared by address.
      EXPECT_EQ(std::string(r.text), a.text) << "rule " << rule;
      EXPECT_EQ(r.action, a.action) << "rule " << rule;
      EXPECT_EQ(r.operand, a.operand) << "rule " << rule;
      EXPECT_EQ(r.ends_recovery, a.ends_recovery) << "rule " << rule;
      EXPECT_EQ(r.type_operand, a.type_operand) << "rule " << rule;
    } else {
      // An action added to a rule that is not listed fails here. The operands need no test in this
      // branch, since rule() does not compile a row that has an operand or a type position but no
      // action.
      EXPECT_EQ(r.action, none) << "rule " << rule << " " << r.text;
      EXPECT_FALSE(r.ends_recovery) << "rule " << rule << " " << r.text;
    }
  }
  // Shows that each row was matched. Without it, a misplaced row for a rule could go unnoticed as
  // a row, though its rule would fail above.
  EXPECT_EQ(next, std::size(annotated));
}

// The symbols are parsed from the text at compile time: each kind of word
// gives its code.
TEST(GrammarTest, RuleTextsGiveTokenCodesAndNegatedNonterminals) {
  // This rule mixes quoted characters, the word error and a nonterminal, so one right side covers
  // three of the four kinds of word.
  const GrammarRule& r56 = grammar_rules[56];  // block -> "{" error ";" statement_list "}"
  EXPECT_EQ(std::string(nonterminal_names[static_cast<std::size_t>(r56.lhs)]), "block");
  // Stops the test on a wrong length, since the positions checked next would then mean something
  // else.
  ASSERT_EQ(r56.length, 5);
  EXPECT_EQ(r56.rhs[0], '{');
  EXPECT_EQ(r56.rhs[1], ERROR_TOKEN);
  EXPECT_EQ(r56.rhs[2], ';');
  // The stored symbol is negative, so it is negated again to index the names. Comparing names
  // keeps the test independent of the actual numbers.
  EXPECT_EQ(std::string(nonterminal_names[static_cast<std::size_t>(-r56.rhs[3])]),
            "statement_list");
  EXPECT_EQ(r56.rhs[4], '}');
  // Index 5 is the sixth symbol, after IF, the bracketed expression and the first statement; it
  // covers the upper-case token names.
  EXPECT_EQ(grammar_rules[62].rhs[5], ELSE);
  EXPECT_EQ(grammar_rules[6].length, 0);  // (empty)
}

}  // namespace
}  // namespace talint
