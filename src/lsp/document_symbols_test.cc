/*
 * Checks the outline in both forms the protocol knows, chosen by the capability the client states
 * when the session is initialized. The sample program gives the same declarations to both tests,
 * once as a tree and once as a flat list. A hand-built declaration then covers a name lying
 * outside its own range.
 */
#include "src/lsp/document_symbols.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

json symbol(const char* name, const char* detail, int kind, json whole, json selection,
            json children = nullptr) {
  json s = {{"name", name},
            {"detail", detail},
            {"kind", kind},
            {"range", std::move(whole)},
            {"selectionRange", std::move(selection)}};
  // Null means that the key is absent, which differs from an empty array of children.
  if (!children.is_null()) s["children"] = std::move(children);
  return s;
}

TEST(DocumentSymbolsTest, ATreeOfTheProgramsDeclarations) {
  TestSession s(sample_analysis());
  s.initialize({}, {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}});
  s.open(kUri, sample_text());
  // The main body's selection is empty, at the first character of its range. The prototype of
  // twice stays a symbol of its own, without children.
  const json expected = {
      symbol("SIZE", "constant", 14, range(0, 0, 0, 13), range(0, 6, 0, 10)),
      symbol("total", "int global", 13, range(1, 4, 1, 9), range(1, 4, 1, 9)),
      symbol("table", "int[] global", 18, range(1, 11, 1, 22), range(1, 11, 1, 16)),
      symbol("twice", "int prototype", 12, range(2, 0, 2, 16), range(2, 10, 2, 15)),
      symbol("twice", "int function", 12, range(3, 0, 6, 1), range(3, 9, 3, 14),
             {symbol("n", "int parameter", 13, range(3, 15, 3, 20), range(3, 19, 3, 20)),
              symbol("r", "int local", 13, range(3, 23, 3, 28), range(3, 27, 3, 28))}),
      symbol("<<<main>>>", "main body", 12, range(7, 0, 10, 1), range(7, 0, 7, 0))};
  EXPECT_EQ(s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}),
            expected);
}

TEST(DocumentSymbolsTest, AFlatListForAClientWithoutHierarchy) {
  TestSession s(sample_analysis());
  // Without the capability the session answers with the flat list.
  s.initialize();
  s.open(kUri, sample_text());
  const json list = s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  // The six symbols at the top of the tree and the two members of twice.
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[5], json({{"name", "n"},
                           {"kind", 13},
                           {"location", {{"uri", kUri}, {"range", range(3, 15, 3, 20)}}},
                           {"containerName", "twice"}}));
  // Entry 4 is the function twice itself, which no function contains.
  EXPECT_FALSE(list[4].contains("containerName"));
}

// A client rejects a symbol whose selection lies outside its range.
TEST(DocumentSymbolsTest, ARangeGrowsToHoldItsSelection) {
  Analysis a;
  a.cross_reference.names = {"v"};
  // The first span is the name, characters 4 to 5 counted from 0, and the second the whole
  // declaration, 0 to 2. The end has to move to 5.
  a.cross_reference.declarations = {
      {0, DeclarationKind::global, "int", false, true, span(1, 5, 6), span(1, 1, 3), -1}};
  TestSession s(a);
  s.initialize({}, {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}});
  s.open(kUri, "int v;\n");
  const json list = s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
  EXPECT_EQ(list[0]["range"], range(0, 0, 0, 5));
}

}  // namespace
}  // namespace talint::lsp::test
