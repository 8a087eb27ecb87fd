// Generated programs, and the same with a learner's slips in them: whatever
// the structured outputs leave out after a syntax error, the skipped text
// contradicts, and they keep every other classic diagnostic.
#include "tests/skipped_text_property.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string program() {
    std::string text;
    const int globals = pick(4);
    for (int g = 0; g < globals; ++g)
      text += "int g" + std::to_string(g) + ", h" + std::to_string(g) + "[3];\n";
    const int functions = pick(3);
    for (int f = 0; f < functions; ++f) {
      if (pick(2) == 0) text += "proto int f" + std::to_string(f) + ":\n";
    }
    for (int f = 0; f < functions; ++f) {
      text += "func int f" + std::to_string(f) + "(int p0, p1): int l0, l1; {\n";
      statements(text, 1 + pick(3), 1);
      text += "  return p0;\n}\n";
    }
    text += "{\n";
    statements(text, 1 + pick(4), 1);
    return text + "}\n";
  }

  // The program with `slips` of a learner's mistakes put in.
  std::string slipped(std::string text, int slips) {
    static const char* const kSlips[] = {";",          "}",     "{",    "(",      ")",
                                         "// g0 f1\n", "for (", "++",   "int k;", "return;",
                                         ", int ",     "()",    "\x01", " x "};
    for (int i = 0; i < slips && !text.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
      switch (pick(3)) {
        case 0:
          text.insert(at, kSlips[pick(static_cast<int>(std::size(kSlips)))]);
          break;
        case 1:
          text.erase(at, 1 + static_cast<std::size_t>(pick(6)));
          break;
        default:
          text.resize(at);
          break;
      }
    }
    return text;
  }

 private:
  int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string name() {
    static const char* const kNames[] = {"g0", "g1", "h0", "p0", "p1",
                                         "l0", "l1", "f0", "f1", "zz"};
    return kNames[pick(static_cast<int>(std::size(kNames)))];
  }

  std::string expression() {
    switch (pick(5)) {
      case 0:
        return name() + " + " + std::to_string(pick(9));
      case 1:
        return "f" + std::to_string(pick(2)) + "(" + name() + ", 1)";
      case 2:
        return "puts(\"" + name() + "\")";
      case 3:
        return "(" + name() + " * 2) /* " + name() + " */";
      default:
        return name();
    }
  }

  void statements(std::string& text, int count, int depth) {
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    for (int i = 0; i < count; ++i) {
      switch (depth < 3 ? pick(4) : 0) {
        case 0:
          text += indent + name() + " = " + expression() + ";\n";
          break;
        case 1:
          text += indent + "while (" + name() + " < 4) {\n";
          statements(text, 1 + pick(2), depth + 1);
          text += indent + "};\n";
          break;
        case 2:
          text +=
              indent + "if (" + expression() + ") " + name() + " = 1 else " + name() + " = 2;\n";
          break;
        default:
          text += indent + expression() + ";\n";
          break;
      }
    }
  }

  std::mt19937 random_;
};

TEST(SkippedTextPropertyTest, OnlyWarningsThatSkippedTextContradictsAreLeftOut) {
  Generator generate(2027);
  for (int i = 0; i < 300; ++i) {
    const std::string program = generate.program();
    for (int slips = 0; slips <= 3; ++slips) {
      const std::string text = slips == 0 ? program : generate.slipped(program, slips);
      EXPECT_EQ(talint_test::skipped_text_violation(text), "") << text;
    }
  }
}

// The reproducers by hand: each false warning is left out, each true one kept.
TEST(SkippedTextPropertyTest, TheWarningsLeftOutAndKept) {
  struct Case {
    const char* source;
    std::vector<std::string> rules;  // of the records kept, in order
  } cases[] = {
      // 't' stands in the tokens recovery dropped and in the rest never parsed.
      {"int t[4], i;\n{\n  i = 0;\n  while (i < 4 { t(i) = i; i += 1; };\n  if (t[0] == 0) { "
       "puts(\"z\"); ];\n}\n",
       {"syntax", "syntax"}},
      // 'v' and 'double' stand in the statement recovery dropped.
      {"func int twice(int v): { return double(v, 2); }\nfunc int double(int a, b): { return a * "
       "b; }\n{ printf(\"%d\", twice(4)); }\n",
       {"undefined", "syntax"}},
      // 'b' was discarded; 'spare' is never used anywhere, and stays reported.
      {"int a, b, spare;\n{\n  a = 1\n  b = 2;\n}", {"syntax", "unused-global"}},
      // The definition of 'f' stands in the rest after the check stopped.
      {"proto int f: proto int f: func int f: { return 0; } { f; }", {"syntax"}},
      // A local is left out only for skipped text within its own function.
      {"func int f(int p, q): { return 1 + q(p); }\nfunc int g(int p): { return 2; }\n"
       "{ f(1, 2); g(3); }\n",
       {"syntax", "unused-parameter"}},
      // The classic line of a syntax error near a character literal that
      // holds a line end is two lines of the output.
      {"int c;\n{ c = 1 '\n'; }\n", {"syntax"}},
  };
  for (const Case& c : cases) {
    const std::vector<talint::DiagnosticRecord> records =
        talint_test::check_in_memory({.source_name = "t.src",
                                      .text = c.source,
                                      .depth = talint::CheckDepth::diagnostics,
                                      .classic_output = false})
            .result.records;
    std::vector<std::string> rules;
    for (const talint::DiagnosticRecord& r : records) rules.emplace_back(talint::rule_name(r));
    EXPECT_EQ(rules, c.rules) << c.source;
    EXPECT_EQ(talint_test::skipped_text_violation(c.source), "") << c.source;
  }
}

}  // namespace
