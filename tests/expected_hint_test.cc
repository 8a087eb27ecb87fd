// What the structured outputs say of a syntax error: the token that is
// missing, at the end of the one before it; the tokens the grammar allows
// where the offending one was read, and nothing when that is too many to
// help; and where the check stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/ground/rules.h"
#include "src/scanner/token.h"
#include "tests/check_in_memory.h"

namespace talint {
namespace {

// The first syntax error as the structured outputs show it: its message,
// then each note.
std::string first_syntax_error(std::string_view source) {
  const std::vector<DiagnosticRecord> records =
      talint_test::check_in_memory({.source_name = "t.src",
                                    .text = source,
                                    .depth = CheckDepth::diagnostics,
                                    .classic_output = false})
          .result.records;
  for (const DiagnosticRecord& r : records) {
    if (r.rule != RuleId::syntax) continue;
    std::string shown = r.message;
    for (const DiagnosticNote& note : r.notes) {
      shown += " | ";
      if (note.has_range) {
        shown += std::to_string(note.range.begin.line) + ":" +
                 std::to_string(note.range.begin.column) + " ";
      }
      shown += note.text;
    }
    return std::to_string(r.range.begin.line) + ":" + std::to_string(r.range.begin.column) + " " +
           shown;
  }
  return "<no syntax error>";
}

TEST(ExpectedTokensTest, AMissingTokenIsPlacedAfterTheTokenBeforeIt) {
  struct Case {
    const char* source;
    const char* shown;
  } cases[] = {
      // A ';' fits after the name, and the '{' after it: of the four tokens
      // that fit, ';' is the one missing.
      // An error outside every block stops the check.
      {"int x\n{ }\n",
       "1:6 expected ';' after 'x' | 2:1 found '{' here | 2:1 the check stopped here; the rest "
       "of line 2 was not checked"},
      // A prototype's name takes nothing but its colon.
      {"proto int f;\n{ }\n",
       "1:12 expected ':' after 'f' | 1:12 found ';' here | 1:12 the check stopped here; the "
       "rest of line 1 and line 2 were not checked"},
      // Operators fit after "x = 1" as well, but only ';' lets the '}' follow.
      {"{ x = 1 }\n", "1:8 expected ';' after '1' | 1:9 found '}' here"},
      // "if" takes its condition in parentheses.
      {"int x;\n{ if x; }\n", "2:5 expected '(' after 'if' | 2:6 found 'x' here"},
      // The bracket a missing ')' closes.
      {"{ x = (1 + 2; }\n",
       "1:13 expected ')' after '2' | 1:13 found ';' here | 1:7 to match this '('"},
      // A missing '}' at the end, with the block it closes.
      {"{\n  x = 1;\n",
       "2:9 expected '}' after ';' | 3:1 found the end of input here | 1:1 to "
       "match this '{'"},
      // At the start every section may begin: more than a hint can hold; the
      // check stops at once.
      {"x;\n",
       "1:1 syntax error (near x) | 1:1 the check stopped here; the rest of line 1 was not "
       "checked"},
      // Only the end fits after the main body, and nothing follows.
      {"{ x; } }", "1:8 syntax error (near }) | expected end of input"},
      // A name the grammar wants new, taken already.
      {"proto int f:\nproto int f:\n{ }\n",
       "2:11 syntax error (near f) | 1:11 'f' is already declared by a prototype on line 1 | "
       "2:11 the check stopped here; the rest of line 2 and line 3 were not checked"},
      // A control character after "near" shows as its code.
      {"{ }\n\x01\n", "2:1 syntax error (near <01>) | expected end of input"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_syntax_error(c.source), c.shown) << c.source;
  }
}

// Far from the bottom of the stack, what the parse could take is worked out
// from the states as they stood when the token was read, before "1 + 2" was
// reduced over them, and from those below them: the 40 nested IFs that a ';'
// would close put the statement some 160 states up.
TEST(ExpectedTokensTest, DeepInTheStackTheStatesAsTheyWereRead) {
  std::string ifs = "int x, y;\n{ ";
  for (int i = 0; i < 40; ++i) ifs += "if (x) ";
  EXPECT_EQ(first_syntax_error(ifs + "y = (1 + 2; }\n"),
            "2:293 expected ')' after '2' | 2:293 found ';' here | 2:287 to match this '('");

  std::vector<int32_t> accepted;
  talint_test::check_in_memory({.source_name = "t.src",
                                .text = ifs + "y = 1",
                                .depth = CheckDepth::diagnostics,
                                .classic_output = false,
                                .accepted_at_end = &accepted});
  for (int32_t token : {int32_t{';'}, int32_t{ELSE}, int32_t{'+'}}) {
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), token), accepted.end()) << token;
  }
}

}  // namespace
}  // namespace talint
