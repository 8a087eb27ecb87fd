// The engine runs on tables in which the quiet reductions (one symbol, no
// action, no end of recovery) are folded away. The parse must not show it:
// against the automaton run one step at a time, the same actions with the
// same arguments at the same tokens, the same other reductions, the same
// diagnostics, the same result and the same tokens read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "src/parser/grammar.h"
#include "src/parser/parse_automaton_dense.h"
#include "src/parser/parse_engine.h"
#include "tests/parser_test_host.h"

namespace talint::parser_test {
namespace {

// The parse as the plain algorithm makes it on the automaton before packing.
int parse_step_by_step(TestHost& host) {
  std::vector<int> states{start_state};
  std::vector<int32_t> values{0};
  int32_t lookahead = -1;  // none read
  int recovery_countdown = 0;
  auto push = [&](int state, int32_t value) {
    if (states.size() == parse_stack_depth) return false;
    states.push_back(state);
    values.push_back(value);
    return true;
  };
  for (;;) {
    const int state = states.back();
    // A state without a row has its default on every token code.
    int action = dense_action[state][0];
    if (state < lookahead_state_count) {
      if (lookahead < 0) lookahead = std::max(scan_token(host), 0);
      action = dense_action[state][lookahead];
    }
    if (action == dense_accept) return 0;
    if (action >= 0 && action < state_count) {
      if (!push(action, token_value(host))) break;
      lookahead = -1;
      if (recovery_countdown > 0) --recovery_countdown;
      continue;
    }
    if (action >= dense_reduce_base) {
      const int rule = action - dense_reduce_base;
      const GrammarRule& r = grammar_rules[rule];
      if (!is_quiet(r)) trace_reduce(host, rule);
      const int32_t* rhs = values.data() + values.size() - r.length;
      if (r.ends_recovery) recovery_countdown = 0;
      if (has_action(r)) {
        ParseSlot slots[max_rule_length] = {};
        for (int k = 0; k < r.length; ++k) slots[k].value = rhs[k];
        run_action(host, rule, slots);
      }
      const int32_t value = r.length > 0 ? rhs[0] : 0;
      states.resize(states.size() - r.length);
      values.resize(values.size() - r.length);
      if (!push(dense_goto[states.back()][r.lhs], value)) break;
      continue;
    }
    if (recovery_countdown == recovery_shifts) {
      if (lookahead == 0) return 1;
      lookahead = -1;
      continue;
    }
    if (recovery_countdown == 0) report_syntax_error(host, "syntax error");
    recovery_countdown = recovery_shifts;
    auto shifts_error = [](int s) {
      return s < lookahead_state_count && dense_action[s][ERROR_TOKEN] >= 0 &&
             dense_action[s][ERROR_TOKEN] < state_count;
    };
    while (!shifts_error(states.back())) {
      if (states.size() == 1) return 1;
      states.pop_back();
      values.pop_back();
    }
    if (!push(dense_action[states.back()][ERROR_TOKEN], 0)) break;
  }
  report_syntax_error(host, "parser stack overflow");
  return 2;
}

void expect_same_parse(const std::string& source) {
  int engine_result = -1;
  const TestHost engine = parse_source(source, engine_result);
  TestHost plain = make_test_host(source);
  const int plain_result = parse_step_by_step(plain);
  EXPECT_EQ(engine_result, plain_result) << source;
  EXPECT_EQ(engine.events, plain.events) << source;
  EXPECT_EQ(engine.reduced_rules, plain.reduced_rules) << source;
  EXPECT_EQ(engine.next_word, plain.next_word) << source;
}

TEST(QuietReductionTest, ProgramsParseAsStepByStep) {
  const char* sources[] = {
      "const SIZE 4 ; int total , table [ SIZE ] ; proto int twice :\n"
      "func int twice ( int n ) : int r ; { r = n * 2 ; return r ; }\n"
      "{ total = twice ( SIZE ) ; if ( total > 5 ) table [ 0 ] = 1 else table [ 0 ] = 0 ;\n"
      "  puts ( \"done\" ) ; }",
      "{ a = - b * ~ c [ d + 1 ] / @ e % ^ f & * g [ 0 ] - ( h << 2 ) ; }",
      "{ x = ! & + - char int pnt y + puts ( 'c' , 1 , z ) ; i = j = k ; }",
      "{ while ( a < b ) { c += d ; } ; do e until ( f ) ; inline ( 1 , 2 ) ; [ g ; h ; ] ; }",
      "{ x = ; y = 1 ; z ) ; w ; }",
      "{ if ( x ) y = 1 ; else y = 2 ; q ; }",
      "int a b ; { }",
      "{ x =",
      "",
  };
  for (const char* source : sources) expect_same_parse(source);
}

// Three places a level, so that the engine's stacks grow at every kind of
// step around their first two growths.
TEST(QuietReductionTest, DeepExpressionsParseAsStepByStep) {
  for (int levels = parse_stack_start / 3 - 6; levels <= 2 * parse_stack_start / 3 + 1; ++levels) {
    std::string source = "{ x =";
    for (int i = 0; i < levels; ++i) source += " ( - a +";
    source += " 1";
    for (int i = 0; i < levels; ++i) source += " )";
    expect_same_parse(source + " ; }");
  }
}

TEST(QuietReductionTest, RandomTokenSequencesParseAsStepByStep) {
  const std::vector<std::string> words = {
      "{",    "}",     ";",      ",",   "(",    ")",   "[",     "]",     "=",    "+",     "-",
      "*",    "/",     "%",      "&",   "|",    "#",   "<",     ">",     "!",    "~",     "@",
      "^",    ":",     "<<",     ">>",  "==",   "<=",  "+=",    ">>=",   "a",    "b",     "c",
      "1",    "2",     "\"s\"",  "'c'", "puts", "if",  "else",  "while", "do",   "until", "return",
      "exit", "break", "inline", "int", "char", "pnt", "const", "proto", "func", "f"};
  std::mt19937 random(20261220);
  for (int round = 0; round < 3000; ++round) {
    // Most sequences sit inside a main body, so that recovery has a block.
    std::string source = round % 4 == 0 ? "" : "{ ";
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) source += words[random() % words.size()] + " ";
    if (round % 2 == 0) source += "; }";
    expect_same_parse(source);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace talint::parser_test
