/*
 * Sends navigation requests through a test session and compares the answers with places in a
 * program. The fixture opens a sample with its analysis; the last two tests build small
 * cross-references of their own, one with uses of an undeclared name and one whose indices
 * contradict each other. Expected ranges count lines and columns from 0, as the protocol does,
 * while span counts them from 1, so span(1, 15, 16) is answered as range(0, 14, 0, 15).
 */
#include "src/lsp/navigation.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// The sample program, lines from 0:
//  0 const SIZE 4;
//  1 int total, table[SIZE];
//  2 proto int twice:
//  3 func int twice(int n): int r; {
//  4   r = n * 2;
//  5   return r + total;
//  6 }
//  7 {
//  8   total = twice(SIZE);
//  9   puts("done");
// 10 }
struct Navigation : testing::Test {
  // The session is handed its analysis, so the text opened below has to be the one that the
  // analysis describes.
  TestSession s{sample_analysis()};
  void SetUp() override {
    s.initialize();
    s.open(kUri, sample_text());
  }
  // A name stands on one line, so one line number serves both ends. The end is the column after
  // the last character: place(1, 4, 9) is the five letters of total.
  static json place(int64_t line, int64_t start, int64_t end) {
    return {{"uri", kUri}, {"range", range(line, start, line, end)}};
  }
};

TEST_F(Navigation, DefinitionAndDeclarationOfEachKindOfName) {
  struct Case {
    const char* what;
    int64_t line, character;
    json definition, declaration;
  };
  const Case cases[] = {
      {"a local", 4, 2, place(3, 27, 28), place(3, 27, 28)},
      {"just past a local's last letter", 4, 3, place(3, 27, 28), place(3, 27, 28)},
      {"a parameter", 4, 6, place(3, 19, 20), place(3, 19, 20)},
      {"a global used in a function", 5, 15, place(1, 4, 9), place(1, 4, 9)},
      {"a constant", 8, 17, place(0, 6, 10), place(0, 6, 10)},
      {"a call", 8, 10, place(3, 9, 14), place(2, 10, 15)},
      {"a prototype's name", 2, 12, place(3, 9, 14), place(2, 10, 15)},
      {"a definition's name", 3, 9, place(3, 9, 14), place(2, 10, 15)},
      {"a library function", 9, 3, nullptr, nullptr},
      {"a keyword", 5, 4, nullptr, nullptr},
      {"blank space", 7, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.request("textDocument/definition", at(c.line, c.character)), c.definition)
        << c.what;
    EXPECT_EQ(s.request("textDocument/declaration", at(c.line, c.character)), c.declaration)
        << c.what;
  }
}

TEST_F(Navigation, ReferencesHonourIncludeDeclaration) {
  auto references = [&](int64_t line, int64_t character, bool include) {
    json params = at(line, character);
    params["context"] = {{"includeDeclaration", include}};
    return s.request("textDocument/references", params);
  };
  // The places come in the order of the text, wherever the request was made. Without the
  // declaration, r keeps only its two uses.
  EXPECT_EQ(references(4, 2, true), json({place(3, 27, 28), place(4, 2, 3), place(5, 9, 10)}));
  EXPECT_EQ(references(3, 27, false), json({place(4, 2, 3), place(5, 9, 10)}));
  // The prototype and the body both count as declarations of twice, so both come before the call.
  EXPECT_EQ(references(8, 12, true), json({place(2, 10, 15), place(3, 9, 14), place(8, 10, 15)}));
  EXPECT_EQ(references(1, 5, true), json({place(1, 4, 9), place(5, 13, 18), place(8, 2, 7)}));
  EXPECT_EQ(references(9, 2, true), json::array({place(9, 2, 6)})) << "a library function's calls";
  // Blank space gives an empty array here, where go-to gives null.
  EXPECT_EQ(references(7, 0, true), json::array());
}

TEST_F(Navigation, HighlightsShowDeclarationAndUses) {
  EXPECT_EQ(s.request("textDocument/documentHighlight", at(4, 6)),
            json({{{"range", range(3, 19, 3, 20)}, {"kind", 1}},
                  {{"range", range(4, 6, 4, 7)}, {"kind", 1}}}));
  EXPECT_EQ(s.request("textDocument/documentHighlight", at(5, 4)), json::array());
}

// A use of a name never declared finds its fellows in the same function only.
TEST(NavigationTest, AnUndefinedNameIsItsUsesInItsScope) {
  Analysis a;
  // Name 0 is f and name 1 is x. Each use of x has -1 for its declaration and ends with the index
  // of the declaration that it stands in: 0 for f, 1 for the main body.
  a.cross_reference.names = {"f", "x"};
  a.cross_reference.declarations = {
      {0, DeclarationKind::function, "int", false, true, span(1, 10, 11), span(1, 1, 20), -1},
      {-1, DeclarationKind::main_body, "", false, true, {}, {{2, 1}, {2, 20}}, -1}};
  a.cross_reference.uses = {use_of(1, -1, false, false, span(1, 15, 16), 0),
                            use_of(1, -1, false, false, span(1, 18, 19), 0),
                            use_of(1, -1, false, false, span(2, 3, 4), 1)};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "func int f: { x; x; }\n{ x; }\n");
  json params = at(0, 14);
  params["context"] = {{"includeDeclaration", true}};
  // The x on the second line is left out: it has the same name but stands in the main body.
  EXPECT_EQ(s.request("textDocument/references", params),
            json({{{"uri", kUri}, {"range", range(0, 14, 0, 15)}},
                  {{"uri", kUri}, {"range", range(0, 17, 0, 18)}}}));
  EXPECT_EQ(s.request("textDocument/definition", at(0, 14)), nullptr);
}

// Indices that lead nowhere give no answer rather than a wrong read.
TEST(NavigationTest, ACrossReferenceThatContradictsItselfGivesNoAnswer) {
  Analysis a;
  a.cross_reference.names = {"x"};
  // The declaration points at name 5 of a list of one and at a scope 9 that does not exist; the
  // uses below point at declaration 42 and at name -3.
  a.cross_reference.declarations = {
      {5, DeclarationKind::local, "int", false, true, span(1, 1, 2), span(1, 1, 2), 9}};
  a.cross_reference.uses = {use_of(0, 42, false, false, span(1, 3, 4), 7),
                            use_of(-3, 0, false, false, span(1, 5, 6), -1)};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "x x x\n");
  // The answers are not compared: what counts is that each request comes back at every column of
  // the text, the one after the last x included.
  for (int64_t c = 0; c < 6; ++c) {
    s.request("textDocument/definition", at(0, c));
    s.request("textDocument/references", at(0, c));
    s.request("textDocument/hover", at(0, c));
    s.request("textDocument/rename", [&] {
      json p = at(0, c);
      p["newName"] = "y";
      return p;
    }());
  }
  // Column 3 is right after the second x, the use whose declaration is 42, so there is nowhere to
  // go.
  EXPECT_EQ(s.request("textDocument/definition", at(0, 3)), nullptr);
  EXPECT_TRUE(
      s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}).is_array());
}

}  // namespace
}  // namespace talint::lsp::test
