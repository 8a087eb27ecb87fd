/*
 * Runs completion requests through a whole session and checks which names, kinds and details come
 * back. The names under test come from an Analysis handed to the TestSession, and the opened text
 * is written to match its spans. names_offered does the request and reduces the reply to a map,
 * which the tests compare at positions inside and outside a function. The last test leaves the
 * analysis out and looks at keywords and library functions.
 */
#include "src/lsp/completion.h"

#include <gtest/gtest.h>

#include <map>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// label to "kind detail" of the names offered, keywords and library left out.
std::map<std::string, std::string> names_offered(TestSession& s, int64_t line, int64_t character) {
  const json list = s.request("textDocument/completion", at(line, character));
  EXPECT_EQ(list["isIncomplete"], false);
  std::map<std::string, std::string> names;
  for (const json& item : list["items"]) {
    const std::string detail = item["detail"];
    // Keywords and library functions are told apart by their detail text, so a change of that
    // wording in completion would let them into the map.
    if (detail == "keyword" || detail == "library function") continue;
    // Keyed by label, so two items of one name would collapse here and the later one would win.
    names[item["label"]] = std::to_string(item["kind"].get<int>()) + " " + detail;
  }
  return names;
}

TEST(CompletionTest, OffersTheNamesVisibleAtThePosition) {
  TestSession s(sample_analysis());
  s.initialize();
  s.open(kUri, sample_text());
  using Names = std::map<std::string, std::string>;
  // In the function body: its parameter and local, and what was declared before.
  EXPECT_EQ(names_offered(s, 5, 2), (Names{{"SIZE", "21 constant"},
                                           {"n", "6 int parameter"},
                                           {"r", "6 int local"},
                                           {"table", "6 int[] global"},
                                           {"total", "6 int global"},
                                           {"twice", "3 int function"}}));
  // In the main body the function's own names are gone.
  EXPECT_EQ(names_offered(s, 8, 2), (Names{{"SIZE", "21 constant"},
                                           {"table", "6 int[] global"},
                                           {"total", "6 int global"},
                                           {"twice", "3 int function"}}));
  // Among the globals, only what stands before.
  EXPECT_EQ(names_offered(s, 1, 11), (Names{{"SIZE", "21 constant"}, {"total", "6 int global"}}));
}

// Names are given as indexes: 0 is v, 1 is f. The local's scope, 1, is the index of f in the
// declarations.
TEST(CompletionTest, ALocalHidesAGlobalOfItsName) {
  Analysis a;
  a.cross_reference.names = {"v", "f"};
  a.cross_reference.declarations = {
      {0, DeclarationKind::global, "int", false, true, span(1, 5, 6), span(1, 5, 6), -1},
      {1, DeclarationKind::function, "int", false, true, span(2, 10, 11), {{2, 1}, {2, 30}}, -1},
      {0, DeclarationKind::local, "char", true, true, span(2, 18, 19), span(2, 13, 22), 1}};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "int v;\nfunc int f: char v[2]; { v; }\n");
  // Character 26 is just after the v in the body, past the local's declaration.
  EXPECT_EQ(names_offered(s, 1, 26)["v"], "6 char[] local");
  // Character 5 is still before the local's declaration, so the global shows through.
  EXPECT_EQ(names_offered(s, 1, 5)["v"], "6 int global");
}

TEST(CompletionTest, OffersEveryKeywordAndLibraryFunction) {
  TestSession s;
  s.initialize();
  s.open(kUri, "");
  const json items = s.request("textDocument/completion", at(0, 0))["items"];
  std::map<std::string, int> kinds;
  for (const json& item : items) kinds[item["label"]] = item["kind"];
  // Counted on the items and not on the map, where a repeated label would go unnoticed.
  EXPECT_EQ(items.size(), 15u + 78u);
  EXPECT_EQ(kinds["while"], 14);
  EXPECT_EQ(kinds["proto"], 14);
  EXPECT_EQ(kinds["FPRINTF"], 3);
  EXPECT_EQ(kinds["BASCMD"], 3);
  EXPECT_EQ(kinds["_MATH1"], 3);
}

}  // namespace
}  // namespace talint::lsp::test
