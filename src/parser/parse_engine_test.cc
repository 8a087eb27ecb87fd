// Whole inputs through the engine: results, syntax diagnostics, recovery.
#include "src/parser/parse_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/parser_test_host.h"

namespace talint::parser_test {
namespace {

struct Case {
  const char* source;
  int result;
  std::vector<std::string> diagnostics;
};

const Case cases[] = {
    // The smallest program, and no program at all.
    {"{ }", 0, {}},
    {"", 1, {"1 : syntax error (EOF)"}},
    // ELSE binds to the IF before it; a ";" ends the IF statement first.
    {"{ if ( a ) b = 1 else b = 2 ; }", 0, {}},
    {"{ if ( x ) y = 1 ; else y = 2 ; }", 0, {"1 : syntax error (else)"}},
    // A block as a statement takes a ";"; a function body takes none.
    {"{ while ( a ) { b ; } ; }", 0, {}},
    {"{ while ( a ) { b ; } }", 0, {"1 : syntax error (})"}},
    {"func int f : { x ; } ; { }", 1, {"1 : syntax error (;)"}},
    {"{ [ a ; b ; ] ; }", 0, {}},
    {"{ [ a ; b ; ] }", 0, {"1 : syntax error (})"}},
    // No empty statement; RETURN needs an expression; a type is a prefix.
    {"{ ; }", 0, {"1 : syntax error (;)"}},
    {"{ return ; }", 0, {"1 : syntax error (;)"}},
    {"{ int a ; }", 0, {}},
    // One subscript per variable; a prefixed location takes the subscript inside.
    {"{ a [ 1 ]\n[ 2 ] ; }", 0, {"2 : syntax error ([)"}},
    {"{ ( * a ) [ 1 ] ; }", 0, {"1 : syntax error ([)"}},
    {"{ * a [ 1 ] [ 2 ] ; }", 0, {}},
    {"{ - * b ; }", 0, {}},
    {"{ * - b ; }", 0, {"1 : syntax error (-)"}},
    // Every statement form and operator layer.
    {"{ do x until ( y ) ; inline ( 1 , 2 ) ; exit ; break ; while ( a ) b ; return 0 ; }", 0, {}},
    {"{ a += b << 2 | c # d * e / f % g & h == i != j <= k >= l < m > n ; }", 0, {}},
    {"{ x = ! ~ & + - char int pnt @ y + ^ z - puts ( \"s\" , 'c' ) ; }", 0, {}},
    // Declarations the grammar rejects; no block is open, so the parse gives up.
    {"const A = 1 ; { }", 1, {"1 : syntax error (=)"}},
    {"proto int f ( int a ) : { }", 1, {"1 : syntax error (()"}},
    {"int t [ 3 ] = {\n{ 1 } } ; { }", 1, {"2 : syntax error ({)"}},
    {"func int f : { x ; } int g ; { }", 1, {"1 : syntax error (int)"}},
    {"{ x ; } }", 1, {"1 : syntax error (})"}},
    {"{ x =", 1, {"1 : syntax error (EOF)"}},
    // Recovery resumes the block at a ";" or closes it at a "}".
    {"{ x = ; y = 1 ; }", 0, {"1 : syntax error (;)"}},
    {"{ x ) }", 0, {"1 : syntax error ())"}},
    {"{ x ? y ; }", 0, {"1 : syntax error (?)"}},
    // An error within three shifted tokens of the last one is silent ...
    {"{ x = ; y ) ; z ; }", 0, {"1 : syntax error (;)"}},
    // ... unless they have passed, or an error rule has closed a block.
    {"{ x = ; y = 1 ; z ) ; }", 0, {"1 : syntax error (;)", "1 : syntax error ())"}},
    {"{ { x = ; } y ; }", 0, {"1 : syntax error (;)", "1 : syntax error (y)"}},
};

TEST(ParseEngineTest, WholeInputsGiveTheirResultAndDiagnostics) {
  for (const Case& c : cases) {
    int result = -1;
    const TestHost host = parse_source(c.source, result);
    EXPECT_EQ(result, c.result) << c.source;
    EXPECT_EQ(host.diagnostics, c.diagnostics) << c.source;
  }
}

std::string repeat(int n, const std::string& piece) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// Depths around the stacks' first two growths, where each kind of push (a
// shift, the goto after an empty rule, the shift of error) meets a full stack
// at one of them.
std::vector<int> depths_around_growth() {
  std::vector<int> depths;
  for (int room : {parse_stack_start, 2 * parse_stack_start}) {
    for (int n = room - 16; n <= room + 2; ++n) depths.push_back(n);
  }
  return depths;
}

// Each source nests n deep and parses as it does at depth 1: the same result
// and the same actions with the same names, so no value is lost when the
// stacks grow, and recovery pops back across where they grew.
TEST(ParseEngineTest, DeepSourcesParseAsShallowOnes) {
  const std::function<std::string(int)> sources[] = {
      // t's value is pushed before the stacks grow and read after.
      [](int n) {
        return "int t [" + repeat(n, " (") + " 1" + repeat(n, " )") + " ] , u ; { t ; u ; }";
      },
      // The goto after an empty rule (a call without arguments) on top.
      [](int n) { return "{ x =" + repeat(n, " (") + " puts + y" + repeat(n, " )") + " ; }"; },
      // A syntax error deep inside, and recovery at the block.
      [](int n) { return "{ x =" + repeat(n, " (") + " ; y = 1 ; }"; },
      // The shift of error on top of the innermost block.
      [](int n) { return repeat(n, "{ ") + "; }" + repeat(n - 1, " ; }"); },
  };
  for (const auto& source : sources) {
    int shallow_result = -1;
    const TestHost shallow = parse_source(source(1), shallow_result);
    for (int n : depths_around_growth()) {
      int result = -1;
      const TestHost deep = parse_source(source(n), result);
      EXPECT_EQ(result, shallow_result) << source(n);
      EXPECT_EQ(deep.events, shallow.events) << source(n);
    }
  }
}

std::vector<int> rules_among(const TestHost& host, std::vector<int> wanted) {
  std::vector<int> found;
  for (int rule : host.reduced_rules) {
    if (std::find(wanted.begin(), wanted.end(), rule) != wanted.end()) found.push_back(rule);
  }
  return found;
}

// Both conflicts go to the shift: the inner IF takes the ELSE, and the inner
// location takes the first subscript.
TEST(ParseEngineTest, ConflictsResolveToTheInnerConstruct) {
  int result = -1;
  TestHost host = parse_source("{ if ( a ) if ( b ) c else d ; }", result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rules_among(host, {61, 62}), (std::vector<int>{62, 61}));

  host = parse_source("{ * p [ e ] [ f ] ; }", result);
  EXPECT_EQ(result, 0);
  // variable -> location subscript (127), location -> "*" primary (131)
  EXPECT_EQ(rules_among(host, {127, 131}), (std::vector<int>{127, 131, 127}));
}

// Default reductions run before the error shows; after giving up nothing more
// is read.
TEST(ParseEngineTest, ActionsBeforeAnErrorRunAndTheRestIsNotRead) {
  int result = -1;
  TestHost host = parse_source("int a b ; { }", result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"1:int 2 end_constant_section", "1:b 19 declare_global a",
                                      "1 : syntax error (b)"}));
  EXPECT_EQ(host.next_word, 3u);

  host = parse_source("", result);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"1:EOF 2 end_constant_section", "1:EOF 3 end_global_section",
                                      "1:EOF 4 end_prototype_section", "1:EOF 5 begin_main",
                                      "1 : syntax error (EOF)"}));
}

}  // namespace
}  // namespace talint::parser_test
