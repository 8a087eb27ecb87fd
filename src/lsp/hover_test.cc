/*
 * Tests hovers from the client's side: each test gives a `TestSession` an analysis, initializes
 * it, opens a document and sends requests at positions in it. The analysis is the shared sample,
 * one built by hand, or the result of `check_document`. Most checks compare the text alone; a few
 * look at the kind and range too.
 */
#include "src/lsp/hover.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// A null answer becomes the text "null", so a position without a name fits in the same table as
// the others.
std::string hover_text(TestSession& s, int64_t line, int64_t character) {
  const json h = s.request("textDocument/hover", at(line, character));
  return h.is_null() ? "null" : h["contents"]["value"].get<std::string>();
}

TEST(HoverTest, SaysWhatEachNameIs) {
  TestSession s(sample_analysis());
  s.initialize();
  s.open(kUri, sample_text());
  struct Case {
    int64_t line, character;
    const char* text;
  };
  const Case cases[] = {
      {4, 2, "`r`: local variable of `twice`, `int`, declared on line 4, used"},
      {4, 6, "`n`: parameter of `twice`, `int`, declared on line 4, used"},
      {8, 3, "`total`: global `int`, declared on line 2, used"},
      {1, 12, "`table`: global `int` array, declared on line 2, never used"},
      {0, 7, "`SIZE`: constant, declared on line 1, used"},
      {8, 11, "`twice`: function returning `int`, defined on line 4, called"},
      {2, 11, "`twice`: function returning `int`, defined on line 4, called"},
      {9, 3, "`PUTS`: library function"},
      {5, 4, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(hover_text(s, c.line, c.character), c.text);
  const json h = s.request("textDocument/hover", at(4, 2));
  EXPECT_EQ(h["contents"]["kind"], "markdown");
  // The end is exclusive, so the range covers the one letter `r`.
  EXPECT_EQ(h["range"], range(4, 2, 4, 3));
}

TEST(HoverTest, APrototypeNeverDefinedAndAnUndefinedName) {
  Analysis a;
  // Declarations refer to these by index: 0 is `g`, and the main body has -1 for no name. Spans
  // count from 1, so `g` at column 12 is asked for at character 11.
  a.cross_reference.names = {"g", "x"};
  a.cross_reference.declarations = {
      {0, DeclarationKind::prototype, "char", false, false, span(1, 12, 13), span(1, 1, 14), -1},
      {-1, DeclarationKind::main_body, "", false, true, {}, span(2, 1, 7), -1}};
  a.cross_reference.uses = {use_of(1, -1, false, false, span(2, 3, 4), 1)};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "proto char g:\n{ x; }\n");
  EXPECT_EQ(hover_text(s, 0, 11),
            "`g`: function returning `char`, declared by a prototype on line 1, never defined, "
            "never called");
  // No diagnostic was put into this analysis, so no suggestion follows.
  EXPECT_EQ(hover_text(s, 1, 2), "`x`: undefined name");
}

// The suggestion of the name's diagnostic, for the clients that show hovers
// better than diagnostics.
TEST(HoverTest, AnUndefinedNameWithItsSuggestion) {
  const std::string text = "int total;\n{ totl = 1; total = 2; }\n";
  // The checker itself produces the diagnostic here, so this also tests that its range equals that
  // of the hovered name.
  TestSession s(check_document(text, "prog.src"));
  s.initialize();
  s.open(kUri, text);
  EXPECT_EQ(hover_text(s, 1, 3), "`totl`: undefined name; did you mean 'total'?");
}

TEST(HoverTest, PlainTextForAClientWithoutMarkdown) {
  TestSession s(sample_analysis());
  // With plain text as the one format offered, the backticks must go as well as the kind change.
  s.initialize({}, {{"hover", {{"contentFormat", {"plaintext"}}}}});
  s.open(kUri, sample_text());
  const json h = s.request("textDocument/hover", at(8, 3));
  EXPECT_EQ(h["contents"], json({{"kind", "plaintext"},
                                 {"value", "total: global int, declared on line 2, used"}}));
}

}  // namespace
}  // namespace talint::lsp::test
