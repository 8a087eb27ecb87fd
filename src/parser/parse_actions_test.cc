// When the actions fire: their order and how far the scanner has read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser_test_host.h"

namespace talint::parser_test {
namespace {

TEST(ParseActionsTest, ExampleProgramFiresItsActionsInOrderAtTheirTokens) {
  const char* source =
      "const SIZE 4 ;\n"
      "int total , table [ SIZE ] ;\n"
      "proto int twice :\n"
      "func int twice ( int n ) : int r ; {\n"
      "  r = n * 2 ;\n"
      "  return r ;\n"
      "}\n"
      "{\n"
      "  total = twice ( SIZE ) ;\n"
      "  if ( total > 5 ) table [ 0 ] = 1 else table [ 0 ] = 0 ;\n"
      "  puts ( \"done\" ) ;\n"
      "}\n";
  // parse_program returns 0 to 3, so -1 cannot pass for a result.
  int result = -1;
  const TestHost host = parse_source(source, result);
  EXPECT_EQ(result, 0);
  // "<line>:<last token read> <rule> <action> <argument>"
  const std::vector<std::string> expected = {
      "1:; 8 declare_constant SIZE",
      "2:int 2 end_constant_section",
      "2:, 19 declare_global total",
      "2:] 20 declare_global table",
      "2:; 11 set_declared_type",  // once the declaration's ";" is shifted
      "3:proto 3 end_global_section",
      "3:: 27 declare_prototype twice",
      "4:func 4 end_prototype_section",
      "4:) 41 declare_parameter n",
      "4:) 38 set_declared_type",  // the ")" ends the parameter group
      "4:: 33 define_function twice",
      "4:; 49 declare_local_variable r",
      "4:; 45 set_declared_type",
      "5:r 129 use_variable r",
      "5:n 129 use_variable n",
      "6:r 129 use_variable r",
      "7:} 30 end_function",
      "8:{ 5 begin_main",
      "9:total 129 use_variable total",
      "9:) 122 use_function twice",
      "10:total 129 use_variable total",
      "10:table 129 use_variable table",
      "10:table 129 use_variable table",
      "11:) 123 use_library puts",
  };
  // Syntax errors land in events too, so equality also rules out a stray diagnostic.
  EXPECT_EQ(host.events, expected);
}

TEST(ParseActionsTest, CallsWithoutArgumentsFireAtTheTokenAfterTheName) {
  int result = -1;
  const TestHost host = parse_source("proto int f : func int f : { f ; } { f\n; }", result);
  EXPECT_EQ(result, 0);
  const std::vector<std::string> expected = {
      "1:proto 2 end_constant_section",
      "1:proto 3 end_global_section",
      "1:: 27 declare_prototype f",
      "1:func 4 end_prototype_section",
      "1:: 33 define_function f",
      "1:; 122 use_function f",
      "1:} 31 end_function",
      "1:{ 5 begin_main",
      "2:; 122 use_function f",
  };
  EXPECT_EQ(host.events, expected);
}

}  // namespace
}  // namespace talint::parser_test
