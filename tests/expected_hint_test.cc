// The "expected ..." hint of a syntax error: every token the grammar allows
// where the offending one was read, and nothing when that is too many to help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/parser/expected_tokens.h"
#include "tests/check_in_memory.h"

namespace talint {
namespace {

std::string hint_of_first_syntax_error(std::string_view source) {
  std::vector<DiagnosticRecord> records;
  talint_test::check_in_memory(
      {.source_name = "t.src", .text = source, .classic_output = false, .records = &records});
  for (const DiagnosticRecord& r : records) {
    if (r.rule != RuleId::syntax) continue;
    return r.notes.empty() ? "" : r.notes[0].text;
  }
  return "<no syntax error>";
}

TEST(ExpectedTokensTest, TheHintListsWhatFitsWhereTheTokenWasRead) {
  struct Case {
    const char* source;
    const char* hint;
  } cases[] = {
      // After a global's name: another name, the end, an initial value or a bound.
      {"int x\n{ }\n", "expected ',', ';', '=' or '['"},
      // A prototype's name must be followed by its colon.
      {"proto int f;\n{ }\n", "expected ':'"},
      // After "return x" operators fit as well as ";": too many to list.
      {"{ x = 1 }\n", ""},
      // At the start every section may begin: more than a hint can hold.
      {"x;\n", ""},
      // "if" takes its condition in parentheses.
      {"int x;\n{ if x; }\n", "expected '('"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hint_of_first_syntax_error(c.source), c.hint) << c.source;
  }
}

}  // namespace
}  // namespace talint
