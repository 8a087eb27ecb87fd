/*
 * Checks the choice of rules at two levels. The first test feeds JSON options straight to
 * reported_rules and compares both the mask and the exact text of the complaints. The second runs
 * a whole session with the real checker and follows the choice from initialize through later
 * configuration changes, looking at which diagnostics are published.
 */
#include "src/lsp/settings.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp {
namespace {

TEST(Settings, TheRulesChosenAsTheCommandLineChoosesThem) {
  // The rules that the word "warning" stands for. A rule added to that class has to be added here
  // as well, or the cases below fail.
  const RuleMask warnings = rule_bit(RuleId::unused_global) | rule_bit(RuleId::unused_local) |
                            rule_bit(RuleId::unused_parameter) | rule_bit(RuleId::unused_function);
  // Ignore is taken away from the selection, or from every rule when nothing is selected. So
  // ignoring "error" and "unused-global" leaves the warnings less that one. An empty list, or one
  // with only unknown words, counts as no selection.
  const struct {
    const char* options;
    RuleMask rules;
    const char* problems;
  } cases[] = {
      {R"({})", kEveryRule, ""},
      {R"({"select": ["warning"]})", warnings, ""},
      {R"({"select": "warning", "ignore": "unused-local,unused-function"})",
       rule_bit(RuleId::unused_global) | rule_bit(RuleId::unused_parameter), ""},
      {R"({"ignore": ["error", "unused-global"]})", warnings & ~rule_bit(RuleId::unused_global),
       ""},
      {R"({"talint": {"select": ["syntax"]}})", rule_bit(RuleId::syntax), ""},
      // One unknown word leaves the rest in force.
      {R"({"select": ["syntax", "bogus"]})", rule_bit(RuleId::syntax),
       "talint.select: no rule 'bogus'\n"},
      {R"({"select": ["bogus"], "ignore": 3})", kEveryRule,
       "talint.select: no rule 'bogus'\ntalint.ignore is no list of rules\n"},
      {R"({"select": []})", kEveryRule, ""},
  };
  for (const auto& c : cases) {
    std::string problems;
    EXPECT_EQ(reported_rules(json::parse(c.options), problems), c.rules) << c.options;
    EXPECT_EQ(problems, c.problems) << c.options;
  }
}

// The diagnostics published for "int g;\n{ x = 1; }\n": an error and a warning.
std::vector<std::string> published_rules(const std::vector<json>& messages) {
  std::vector<std::string> rules;
  for (const json& m : messages) {
    // Answers to requests have no method, so the empty default passes over them.
    if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
    for (const json& d : m["params"]["diagnostics"]) rules.push_back(d["code"]);
  }
  return rules;
}

TEST(Settings, TheServerReportsWhatTheClientChose) {
  test::TestSession s;
  s.server.analyze = {};  // the checker itself
  s.request("initialize", {{"processId", nullptr},
                           {"capabilities", json::object()},
                           {"initializationOptions", {{"ignore", {"unused-global"}}}}});
  s.notify("initialized", json::object());
  const std::vector<json> opened =
      s.notify("textDocument/didOpen", {{"textDocument",
                                         {{"uri", test::kUri},
                                          {"languageId", "talon"},
                                          {"version", 1},
                                          {"text", "int g;\n{ x = 1; }\n"}}}});
  // Of the two findings, the unused g is ignored from the start, which leaves the undefined x.
  EXPECT_EQ(published_rules(opened), std::vector<std::string>{"undefined"});

  // New settings check the open documents again.
  const std::vector<json> changed = s.notify(
      "workspace/didChangeConfiguration", {{"settings", {{"talint", {{"select", {"warning"}}}}}}});
  // Selecting warnings replaces the earlier ignore and does not add to it: the error on x goes and
  // the warning on g, ignored until now, appears.
  EXPECT_EQ(published_rules(changed), std::vector<std::string>{"unused-global"});
  // The same settings again change nothing, and publish nothing.
  EXPECT_TRUE(s.notify("workspace/didChangeConfiguration",
                       {{"settings", {{"talint", {{"select", {"warning"}}}}}}})
                  .empty());
  const std::vector<json> bad = s.notify("workspace/didChangeConfiguration",
                                         {{"settings", {{"talint", {{"select", {"nope"}}}}}}});
  ASSERT_FALSE(bad.empty());
  EXPECT_EQ(bad[0]["method"], "window/logMessage");
  // "nope" names no rule, so no selection remains and both findings return. The previous selection
  // is not kept, and the complaint is logged before the diagnostics are published.
  EXPECT_EQ(published_rules(bad), (std::vector<std::string>{"undefined", "unused-global"}));
}

}  // namespace
}  // namespace talint::lsp
