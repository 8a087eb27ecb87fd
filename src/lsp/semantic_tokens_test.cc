/*
 * Runs a text through initialize, open and a full token request, turns the relative numbers back
 * into absolute positions and legend names, and compares the strings with a list written by hand.
 * Reading types and modifiers through the announced legend ties the expectations to names, so
 * reordering the legend together with its indices leaves them valid.
 */
#include "src/lsp/semantic_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// Each token as "line:character:length type.modifier...", decoded with the
// legend the server announced.
std::vector<std::string> tokens_of(std::string_view text) {
  TestSession s;
  // Has to be set before open, since the server picks its analyzer when a document is opened and
  // prefers this one to the one it would build from its rules.
  s.server.analyze = check_document;
  const json legend = s.initialize({"utf-8"})["capabilities"]["semanticTokensProvider"]["legend"];
  s.open(kUri, text);
  const json data =
      s.request("textDocument/semanticTokens/full", {{"textDocument", {{"uri", kUri}}}})["data"];
  std::vector<std::string> shown;
  int64_t line = 0, character = 0;
  for (std::size_t i = 0; i + 4 < data.size(); i += 5) {
    const int64_t delta = data[i];
    line += delta;
    character = (delta == 0 ? character : 0) + data[i + 1].get<int64_t>();
    std::string t = std::to_string(line) + ":" + std::to_string(character) + ":" +
                    data[i + 2].dump() + " " +
                    legend["tokenTypes"][data[i + 3].get<int>()].get<std::string>();
    for (std::size_t bit = 0; bit < legend["tokenModifiers"].size(); ++bit) {
      // The number is a set of bits: 9 has bits 0 and 3 and reads ".declaration.global".
      if (data[i + 4].get<unsigned>() & (1u << bit)) {
        t += "." + legend["tokenModifiers"][bit].get<std::string>();
      }
    }
    shown.push_back(t);
  }
  // The loop skips an incomplete last group, so a leftover is caught here.
  EXPECT_EQ(data.size() % 5, 0u);
  return shown;
}

TEST(SemanticTokensTest, EveryNameByWhatItNamesAndEveryKeyword) {
  const std::vector<std::string> expected = {
      "0:0:5 keyword",
      "0:6:1 variable.declaration.readonly",
      "1:0:3 type",
      "1:4:1 variable.declaration.global",
      "2:0:5 keyword",
      "2:6:3 type",
      "2:10:1 function.declaration",
      "3:0:4 keyword",
      "3:5:3 type",
      "3:9:1 function.declaration",
      "3:11:3 type",
      "3:15:1 parameter.declaration",
      "3:19:3 type",
      "3:23:1 variable.declaration",
      "4:2:1 variable",
      "4:6:1 parameter",
      "4:10:1 variable.readonly",
      "4:14:1 variable.global",
      "5:2:6 keyword",
      "5:9:4 function.defaultLibrary",
      "5:14:1 variable",
      // An undefined name and a keyword in a comment are none.
      "7:2:1 function",
  };
  EXPECT_EQ(tokens_of("const K 2;\n"
                      "int g;\n"
                      "proto int f:\n"
                      "func int f(int p): int l; {\n"
                      "  l = p + K + g;\n"
                      "  return puts(l);\n"
                      "}\n"
                      "{ f(1); x; /* if */ }\n"),
            expected);
}

}  // namespace
}  // namespace talint::lsp::test
