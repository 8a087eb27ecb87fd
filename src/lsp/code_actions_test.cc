#include "src/lsp/code_actions.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// "totl" stands after an "é": two bytes, one UTF-16 unit.
constexpr std::string_view kText =
    "int total;\n"
    "int spare;\n"
    "{ /* \xc3\xa9 */ total = totl + 1; }\n";

struct Client {
  TestSession s;
  // Offers `encoding` and, when asked, takes versioned edits.
  Client(const char* encoding, bool document_changes = false, std::string_view text = kText) {
    s.server.analyze = check_document;
    json capabilities = {{"general", {{"positionEncodings", {encoding}}}}};
    if (document_changes)
      capabilities["workspace"] = {{"workspaceEdit", {{"documentChanges", true}}}};
    s.request("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
    s.notify("initialized", json::object());
    s.open(kUri, text, 7);
  }
  json actions(json range_asked, json only = nullptr, json diagnostics = json::array()) {
    json params = {{"textDocument", {{"uri", kUri}}},
                   {"range", std::move(range_asked)},
                   {"context", {{"diagnostics", std::move(diagnostics)}}}};
    if (!only.is_null()) params["context"]["only"] = std::move(only);
    return s.request("textDocument/codeAction", params);
  }
};

TEST(CodeActions, AQuickFixPerFixLinkedToItsDiagnosticInEitherEncoding) {
  for (const auto& [encoding, name] : {std::pair{"utf-8", 19}, std::pair{"utf-16", 18}}) {
    SCOPED_TRACE(encoding);
    Client c(encoding);
    const json got = c.actions(range(2, name + 1, 2, name + 1), json::array({"quickfix"}));
    ASSERT_EQ(got.size(), 1u) << got.dump(1);
    const json& action = got[0];
    EXPECT_EQ(action["title"], "Replace 'totl' with 'total'");
    EXPECT_EQ(action["kind"], "quickfix");
    EXPECT_EQ(action["isPreferred"], true);
    ASSERT_EQ(action["diagnostics"].size(), 1u);
    EXPECT_EQ(action["diagnostics"][0]["code"], "undefined");
    EXPECT_EQ(action["diagnostics"][0]["range"], range(2, name, 2, name + 4));
    EXPECT_EQ(action["edit"],
              json({{"changes",
                     {{kUri, {{{"range", range(2, name, 2, name + 4)}, {"newText", "total"}}}}}}}));
  }
}

TEST(CodeActions, UnsafeFixesAreOfferedNotPreferredAndFixAllTakesOnlySafeOnes) {
  Client c("utf-16", true);
  // The unused global's removal: offered, not preferred.
  const json removal = c.actions(range(1, 4, 1, 4));
  ASSERT_EQ(removal.size(), 2u) << removal.dump(1);  // and fix-all, as no kind was named
  EXPECT_EQ(removal[0]["title"], "Remove the unused 'spare'");
  EXPECT_EQ(removal[0]["isPreferred"], false);
  EXPECT_EQ(removal[0]["edit"]["documentChanges"][0]["edits"][0]["range"], range(1, 0, 1, 10));

  // Fix-all is asked for by its kind or a kind above it, and edits the
  // version it was made for; the removal is not in it.
  for (const char* kind : {"source.fixAll.talint", "source.fixAll", "source"}) {
    const json got = c.actions(range(0, 0, 0, 0), json::array({kind}));
    ASSERT_EQ(got.size(), 1u) << kind << got.dump(1);
    EXPECT_EQ(got[0]["kind"], kFixAllKind);
    EXPECT_EQ(got[0]["edit"],
              json({{"documentChanges",
                     {{{"textDocument", {{"uri", kUri}, {"version", 7}}},
                       {"edits", {{{"range", range(2, 21, 2, 21)}, {"newText", "a"}}}}}}}}))
        << kind;
  }
  EXPECT_EQ(c.actions(range(0, 0, 0, 0), json::array({"quickfix", "refactor"})), json::array());
  EXPECT_EQ(c.s.error_of("textDocument/codeAction", {{"textDocument", {{"uri", kUri}}}}), -32602);
}

// A missing ';' stands where it belongs, after "1": a client asking at the
// start of the line finds its fix through the diagnostic it names.
TEST(CodeActions, TheContextsDiagnosticsAreFoundWhereverTheRangeIs) {
  Client c("utf-16", false, "int a, b;\n{\n  a = 1\n  b = 2;\n}\n");
  const json missing = {
      {"range", range(2, 7, 2, 7)}, {"code", "syntax"}, {"message", "expected ';'"}};
  EXPECT_EQ(c.actions(range(2, 0, 2, 0), json::array({"quickfix"})), json::array());
  const json got = c.actions(range(2, 0, 2, 0), json::array({"quickfix"}), json::array({missing}));
  ASSERT_EQ(got.size(), 1u) << got.dump(1);
  EXPECT_EQ(got[0]["title"], "Insert ';'");
  EXPECT_EQ(got[0]["edit"],
            json({{"changes", {{kUri, {{{"range", range(2, 7, 2, 7)}, {"newText", ";"}}}}}}}));
}

}  // namespace
}  // namespace talint::lsp::test
