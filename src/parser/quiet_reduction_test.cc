// A host that names the rules it has actions for lets the engine skip the
// quiet reductions (one symbol, no action) of states without a row. The parse
// must not show it: the same actions with the same arguments, at the same
// tokens, the same diagnostics, the same result and the same tokens read as
// for a host that hears of every reduction.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "src/driver/run_host.h"
#include "src/parser/parse_engine.h"
#include "src/parser/test_host.h"

namespace talint::parser_test {
namespace {

// The test host with the actions of the run: only the routed rules.
struct QuietHost {
  TestHost inner;
};

int32_t scan_token(QuietHost& host) { return scan_token(host.inner); }
int32_t token_value(const QuietHost& host) { return token_value(host.inner); }
void run_action(QuietHost& host, int rule, const int32_t* rhs) {
  run_action(host.inner, rule, rhs);
}
void report_syntax_error(QuietHost& host, const char* message) {
  report_syntax_error(host.inner, message);
}
bool has_action(const QuietHost&, int rule) { return rule_has_action(rule); }

void expect_same_parse(const std::string& source) {
  int every_result = -1;
  const TestHost every = parse_source(source, every_result);
  QuietHost quiet{make_test_host(source)};
  const int quiet_result = parse_program(quiet);
  EXPECT_EQ(quiet_result, every_result) << source;
  EXPECT_EQ(quiet.inner.events, every.events) << source;
  EXPECT_EQ(quiet.inner.next_word, every.next_word) << source;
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

// Three places a level: the stacks grow at the same tokens for both hosts,
// around their first two growths.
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
