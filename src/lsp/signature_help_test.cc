#include "src/lsp/signature_help.h"

#include <gtest/gtest.h>

#include <string>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// The answer where "|" stands in the source, checked by the checker.
json help_at(std::string_view marked, bool label_offsets = true) {
  const std::size_t bar = marked.find('|');
  TestSession s;
  s.server.analyze = check_document;
  json parameter_information = {{"labelOffsetSupport", label_offsets}};
  s.initialize({"utf-16"},
               {{"signatureHelp",
                 {{"signatureInformation", {{"parameterInformation", parameter_information}}}}}});
  s.open(kUri, std::string(marked.substr(0, bar)) + std::string(marked.substr(bar + 1)));
  int64_t line = 0, character = 0;
  for (std::size_t i = 0; i < bar; ++i) marked[i] == '\n' ? (++line, character = 0) : ++character;
  return s.request("textDocument/signatureHelp", at(line, character));
}

// "label active: [begin,end] ..." of the one signature, or "none".
std::string shown(const json& help) {
  if (help.is_null()) return "none";
  EXPECT_EQ(help["signatures"].size(), 1u);
  const json& s = help["signatures"][0];
  std::string text = s["label"].get<std::string>() + " " + help["activeParameter"].dump() + ":";
  for (const json& p : s["parameters"]) text += " " + p["label"].dump();
  EXPECT_EQ(s["activeParameter"], help["activeParameter"]);
  return text;
}

TEST(SignatureHelpTest, TheCallAtTheCursorWithItsParameterThere) {
  const std::string add = "func int add(int a; char b[3]): { return a; }\n";
  const std::string add_shown = "int add(int a; char b[]) ";
  const std::string add_places = ": [8,13] [15,23]";
  struct Case {
    std::string source;
    std::string shown;
  } cases[] = {
      {add + "{ add(|", add_shown + "0" + add_places},
      {add + "{ x = add(1, |2); }", add_shown + "1" + add_places},
      // A grouping parenthesis inside the arguments leaves the call.
      {add + "{ add((1 + |", add_shown + "0" + add_places},
      {add + "{ add(1, (2, |", add_shown + "1" + add_places},
      // Parameters from the definition, even one below the call.
      {"proto int k:\nfunc int m: { return k(1, |); }\nfunc int k(int x, y): { return x; }\n{ }",
       "int k(int x; int y) 1: [6,11] [13,18]"},
      // A function without parameters, a prototype without a definition.
      {"func int f: { return 1; }\n{ f(|", "int f 0:"},
      {"proto int g:\n{ g(|", "int g 0:"},
      // A library call inside the arguments has no signature here.
      {add + "{ add(1, puts(|", "none"},
      // Outside a call: before it, after it, after a statement's end, in a
      // head's parameters, in a condition.
      {add + "{ add|(1); }", "none"},
      {add + "{ add(1, 2) |", "none"},
      {add + "{ add(1; |", "none"},
      {"proto int h:\nfunc int h(|", "none"},
      {"{ if (|", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(help_at(c.source)), c.shown) << c.source;
}

TEST(SignatureHelpTest, LabelsAsTextForAClientThatTakesNoOffsets) {
  EXPECT_EQ(shown(help_at("func int n(int n2; int c): { return n2; }\n{ n(1, |", false)),
            "int n(int n2; int c) 1: \"int n2\" \"int c\"");
}

}  // namespace
}  // namespace talint::lsp::test
