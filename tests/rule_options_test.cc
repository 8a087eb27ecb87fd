// The rules under the user's control, through the built binary: which are
// reported (--select, --ignore), what makes the exit status 2 (--fail-on),
// and the rules' own texts (--list-rules, --explain).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/ground/rules.h"
#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace {

using talint_test::kBannerAndBlank;
using talint_test::Outcome;
using talint_test::write_file;

// An error (x is undeclared, on line 2) and a warning (g is never used,
// reported where the source ends, line 3).
constexpr const char* kSource = "int g;\n{ x = 1; }\n";
constexpr const char* kUndefined = "Error w.src 2 : Undefined variable. (x)\n";
constexpr const char* kUnusedGlobal = "Error w.src 3 : Global variable never used. (g)\n";
constexpr const char* kPrettyUnusedGlobal =
    "w.src:1:5: warning: Global variable never used. (g) [unused-global]\n"
    "    1 | int g;\n"
    "      |     ^\n";

// Each test starts with its own w.src in dir_, written after the base class has done its set-up.
class RuleOptionsTest : public talint_test::BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    write_file(dir_ / "w.src", kSource);
  }
};

// The whole classic output around the given diagnostic lines. With no lines, the banner and its
// blank line are followed directly by the line break and the tabbed summary.
std::string classic(const std::string& lines, const char* summary) {
  return kBannerAndBlank + lines + "\n\t" + summary + "\n";
}

// Each case fixes the exact output and the exit status together, since the two can differ: with
// --fail-on=error --ignore=undefined the warning is still printed and counted as "1 Error
// detected.", yet the status is 0. The options take severities (error, warning) as well as rule
// names, and without --fail-on a lone warning already gives 2.
TEST_F(RuleOptionsTest, SelectionActsOnTheOutputTheCountAndTheStatus) {
  const std::string both = std::string(kUndefined) + kUnusedGlobal;
  const struct {
    const char* args;
    std::string out;
    int status;
  } cases[] = {
      {"", classic(both, "2 Errors detected."), 2},
      {"--ignore=warning", classic(kUndefined, "1 Error detected."), 2},
      {"--select=unused-global", classic(kUnusedGlobal, "1 Error detected."), 2},
      // Lists add up, and an ignored rule stays ignored whatever is selected.
      {"--select=syntax,undefined --select=unused-global", classic(both, "2 Errors detected."), 2},
      {"--select=error --ignore=undefined", classic("", "No error detected."), 0},
      {"--select=undefined --ignore=error", classic("", "No error detected."), 0},
      // What makes the status 2.
      {"--fail-on=error", classic(both, "2 Errors detected."), 2},
      {"--fail-on=error --ignore=undefined", classic(kUnusedGlobal, "1 Error detected."), 0},
      {"--fail-on=warning --ignore=undefined", classic(kUnusedGlobal, "1 Error detected."), 2},
      {"--fail-on=never", classic(both, "2 Errors detected."), 0},
      // Every format.
      {"-f gnu --ignore=undefined",
       "w.src:1:5: warning: Global variable never used. (g) [unused-global]\n", 2},
      {"-f gnu --select=warning --fail-on=error",
       "w.src:1:5: warning: Global variable never used. (g) [unused-global]\n", 0},
      {"-f gnu --select=undefined", "w.src:2:3: error: Undefined variable. (x) [undefined]\n", 2},
      // The pretty summary says what the status means when only warnings fail it.
      {"-f pretty --ignore=undefined",
       std::string(kPrettyUnusedGlobal) +
           "0 errors and 1 warning in 1 file; the warning fails the check (see --fail-on)\n",
       2},
      {"-f pretty --ignore=undefined --fail-on=error",
       std::string(kPrettyUnusedGlobal) + "0 errors and 1 warning in 1 file\n", 0},
  };
  for (const auto& c : cases) {
    // The source name is added here, so the case with empty arguments is a plain check with the
    // defaults.
    const Outcome o = run(std::string(c.args) + " w.src");
    EXPECT_EQ(o.out, c.out) << c.args;
    // Diagnostics belong on standard output, so the error stream stays empty even when the status
    // is 2.
    EXPECT_EQ(o.err, "") << c.args;
    EXPECT_EQ(o.status, c.status) << c.args;
  }
}

// Ignoring the warning must remove its record from the document, leaving the error, which still
// makes the status 2.
TEST_F(RuleOptionsTest, TheJsonDocumentLeavesOutWhatIsNotReported) {
  const Outcome o = run("-f json --ignore=unused-global w.src");
  EXPECT_EQ(o.status, 2);
  const nlohmann::json doc = nlohmann::json::parse(o.out);
  const nlohmann::json& diagnostics = doc["sources"][0]["diagnostics"];
  // This has to stop the test on a wrong count, because the next line indexes the first element of
  // a const array, which is not checked.
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["rule"], "undefined");
}

// A refused command line gives status 1, apart from the 2 of a failed check, and prints nothing on
// standard output. One bad name spoils a list whose other names are good, and the comma at the end
// of "undefined," leaves an empty name that is refused too.
TEST_F(RuleOptionsTest, AnUnknownRuleIsRefused) {
  for (const char* args : {"--select=bogus w.src", "--ignore=undefined,bogus w.src",
                           "--ignore=undefined, w.src", "--explain=bogus"}) {
    const Outcome o = run(args);
    EXPECT_EQ(o.status, 1) << args;
    EXPECT_EQ(o.out, "") << args;
    EXPECT_TRUE(o.err.ends_with("; see 'talint --list-rules'\n")) << args << ": " << o.err;
  }
  // No listing may exist, which shows that the refusal comes before the check of w.src starts
  // writing.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "w.lst"));
}

// The expected table is built from RULES, so a new rule needs no change here. The document is
// checked for its number of rules and for one entry in full.
TEST_F(RuleOptionsTest, ListRulesShowsEveryRuleOnceAsTableAndDocument) {
  const Outcome text = run("--list-rules");
  EXPECT_EQ(text.status, 0);
  std::string expected = "RULE                SEVERITY  SUMMARY\n";
  for (const talint::RuleInfo& rule : talint::RULES) {
    std::string line(rule.id);
    // The widths match the header, 20 columns for the rule and 10 for the severity: unused-global
    // has 13 characters and gets 7 blanks. As resize also cuts, an id must stay under 20
    // characters to keep a gap.
    line.resize(20, ' ');
    std::string severity(talint::severity_name(rule.severity));
    severity.resize(10, ' ');
    expected += line + severity + std::string(rule.summary) + "\n";
  }
  EXPECT_EQ(text.out, expected);

  const Outcome json = run("--list-rules -f json");
  EXPECT_EQ(json.status, 0);
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  ASSERT_EQ(doc["rules"].size(), talint::RULES.size());
  // The position is fixed, so placing a rule ahead of redeclared means changing this index. This
  // entry has several messages, which shows that they come as an array in order.
  const nlohmann::json& redeclared = doc["rules"][2];
  EXPECT_EQ(redeclared["id"], "redeclared");
  EXPECT_EQ(redeclared["severity"], "error");
  EXPECT_EQ(redeclared["messages"], nlohmann::json({"Variable redeclaration. (NAME)",
                                                    "Global variable already exist. (NAME)",
                                                    "Function redeclaration. (NAME)"}));
}

TEST_F(RuleOptionsTest, ExplainSaysWhatTheRuleIsAndShowsItsExample) {
  const Outcome o = run("--explain unused-global");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "unused-global (warning): Global variable never used\n"
            "\n"
            "The classic output says:\n"
            "    Global variable never used. (NAME)\n"
            "\n"
            "What it finds:\n"
            "    A global variable that no function body and not the main body uses. Uses\n"
            "    in the initial value or array size of another global do not count.\n"
            "\n"
            "Why it matters:\n"
            "    A variable nobody reads is clutter at best; at worst the code meant to\n"
            "    use it uses another one by mistake.\n"
            "\n"
            "How to mend it:\n"
            "    Remove the declaration, or use the variable.\n"
            "\n"
            "For example, prog.src:\n"
            "    int count, spare;\n"
            "    { count = 1; }\n"
            "talint prints, after its banner:\n"
            "    Error prog.src 3 : Global variable never used. (spare)\n"
            "\n"
            "    \t1 Error detected.\n"
            "Fix: remove it, or use it.\n"
            "    int count;\n"
            "    { count = 1; }\n");
}

}  // namespace

namespace {

// The README's table of rules and the manual page's RULES section are the
// rule table, row for row.
TEST(RuleTablesTest, TheReadmeAndTheManualPageListEveryRuleAsTheTableDoes) {
  const std::filesystem::path top = TALINT_SOURCE_DIR;
  // The rows are collected into one string in the order of RULES, so the search below also fails
  // on a row that is missing, added or out of order.
  std::string readme_rows = "| Rule | Severity | Summary |\n|---|---|---|\n";
  std::string man_items;
  for (const talint::RuleInfo& rule : talint::RULES) {
    const std::string id(rule.id), severity(talint::severity_name(rule.severity));
    readme_rows += "| `" + id + "` | " + severity + " | " + std::string(rule.summary) + " |\n";
    std::string roff_id;
    // The manual page writes a hyphen as \- in roff, so unused-global is looked for as
    // unused\-global.
    for (char c : id) roff_id += c == '-' ? std::string("\\-") : std::string(1, c);
    man_items += ".TP\n.B " + roff_id + "\n" + severity + ": " + std::string(rule.summary) + ".\n";
  }
  const std::string readme = talint_test::read_file(top / "README.md");
  // The marker in front and the empty line behind pin both ends of the table.
  EXPECT_NE(readme.find("<!-- rules -->\n" + readme_rows + "\n"), std::string::npos)
      << "README.md should have, after <!-- rules -->:\n"
      << readme_rows;
  const std::string man = talint_test::read_file(top / "doc" / "talint.1");
  // With .SH directly after the last item, no further entry can follow the rules before the next
  // section.
  EXPECT_NE(man.find(man_items + ".SH"), std::string::npos)
      << "doc/talint.1 should end its RULES section with:\n"
      << man_items;
}

}  // namespace

namespace {

// The VS Code extension's talint.select and talint.ignore offer every rule,
// and error and warning, and nothing else.
TEST(RuleTablesTest, TheEditorsSettingsOfferEveryRule) {
  const nlohmann::json package = nlohmann::json::parse(talint_test::read_file(
      std::filesystem::path(TALINT_SOURCE_DIR) / "editors/vscode/package.json"));
  // The order counts as well, since whole vectors are compared: the ids as in RULES, then error,
  // then warning.
  std::vector<std::string> expected;
  for (const talint::RuleInfo& rule : talint::RULES) expected.emplace_back(rule.id);
  expected.insert(expected.end(), {"error", "warning"});
  // Each setting has its own copy of the list in package.json, so a new rule must be added to
  // both.
  for (const char* setting : {"talint.select", "talint.ignore"}) {
    const nlohmann::json& items =
        package["contributes"]["configuration"]["properties"][setting]["items"];
    EXPECT_EQ(items["enum"].get<std::vector<std::string>>(), expected) << setting;
  }
}

}  // namespace
