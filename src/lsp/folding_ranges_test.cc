#include "src/lsp/folding_ranges.h"

#include <gtest/gtest.h>

#include <string>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// Each fold as "start-end", "c" after a comment's.
std::string folds_of(std::string_view text, json capabilities = json::object()) {
  TestSession s;
  s.server.analyze = check_document;
  s.initialize({}, std::move(capabilities));
  s.open(kUri, text);
  std::string shown;
  for (const json& f :
       s.request("textDocument/foldingRange", {{"textDocument", {{"uri", kUri}}}})) {
    if (!shown.empty()) shown += " ";
    shown += f["startLine"].dump() + "-" + f["endLine"].dump();
    if (f.contains("kind")) shown += f["kind"] == "comment" ? "c" : "?";
  }
  return shown;
}

TEST(FoldingRangesTest, BlocksFunctionsAndCommentRuns) {
  struct Case {
    const char* text;
    const char* folds;
  } cases[] = {
      // A run of comments; a function from its head, its body and a block
      // in it, each to the line before its brace; a comment on one line.
      {"/* A program\n"
       "   in two lines. */\n"
       "/* one more */\n"
       "int g;\n"
       "func int f(int p):\n"
       "int l; {\n"
       "  l = p;\n"
       "  while (l) {\n"
       "    l -= 1;\n"
       "  };\n"
       "  return l;\n"
       "}\n"
       "{ /* one line */\n"
       "  g = f(1);\n"
       "}\n",
       "0-2c 4-10 5-10 7-8 12-13"},
      // A blank line ends a run; a comment open at the end folds to the end.
      {"/* a */\n\n/* b\n c */\n{ }\n/* open\n\n", "2-3c 5-6c"},
      // A literal open at the end holds no comment.
      {"{\n puts(\"x /* y\n\n z */", ""},
      // Of two blocks that begin on one line, the wider; a block whose brace
      // closes on the next line folds nothing.
      {"{ if (1) {\n  x;\n };\n  while (1) {\n  };\n}\n", "0-4"},
      // Lines as the client counts them: a carriage return alone ends one.
      {"{\r  x;\r  x;\r}\r", "0-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(folds_of(c.text), c.folds) << c.text;
}

TEST(FoldingRangesTest, NoMoreThanTheClientsLimit) {
  EXPECT_EQ(folds_of("/*\n*/\n{\n\n\n}\n", {{"foldingRange", {{"rangeLimit", 1}}}}), "0-1c");
}

}  // namespace
}  // namespace talint::lsp::test
