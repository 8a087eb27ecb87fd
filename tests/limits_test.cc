// The parser's stack holds 1,000,000 places, and these are the limits that
// the README and the manual page state: the deepest nesting that still checks
// and one more that overflows, and large ordinary programs, far below it,
// that check without a word.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/check_in_memory.h"

namespace {

std::string check_text(const std::string& text) { return talint_test::check_in_memory(text).out; }

std::string repeat(int n, const std::function<std::string(int)>& piece) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece(i);
  return text;
}

constexpr const char* kNoError = "\n\tNo error detected.\n";

// In x = (((...(1)...))); of the main body every "(" holds a place until its
// ")", and ten more are taken: the start, the four sections, "{", x, "=", and
// at the innermost level the 1 and the ")" after it.
TEST(LimitsTest, ParenthesesNestUpToTheStackAndOneMoreOverflows) {
  auto nested = [](int pairs) {
    return "int x; { x = " + std::string(pairs, '(') + "1" + std::string(pairs, ')') + "; }\n";
  };
  EXPECT_EQ(check_text(nested(999'990)), kNoError);
  EXPECT_EQ(check_text(nested(999'991)),
            "Error t.src 1 : parser stack overflow (near ))\n\n\t1 Error detected.\n");
}

std::string f(int i) { return "f" + std::to_string(i); }

TEST(LimitsTest, LargeOrdinaryProgramsCheck) {
  const struct {
    const char* what;
    std::string source;
  } programs[] = {
      {"5,000 statements in one block",
       "int x, y;\n{\n" + repeat(5'000, [](int) { return "  x = y + 1;\n"; }) + "}\n"},
      // Each function calls the one before; the main body calls the last.
      {"10,000 function definitions", "func int f0(int a): { return a; }\n" +
                                          repeat(9'999,
                                                 [](int i) {
                                                   return "func int " + f(i + 1) +
                                                          "(int a): int b; { b = " + f(i) +
                                                          "(a); return b; }\n";
                                                 }) +
                                          "{ f9999(1); }\n"},
      // Each function calls the next, which it knows by its prototype.
      {"10,000 prototypes",
       repeat(10'000, [](int i) { return "proto int " + f(i) + ":\n"; }) +
           repeat(9'999,
                  [](int i) { return "func int " + f(i) + ": { return " + f(i + 1) + "; }\n"; }) +
           "func int f9999: { return 0; }\n{ f0; }\n"},
  };
  for (const auto& program : programs) {
    EXPECT_EQ(check_text(program.source), kNoError) << program.what;
  }
}

}  // namespace
