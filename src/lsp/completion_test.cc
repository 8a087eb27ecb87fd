#include "src/lsp/completion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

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
  // In a global's bound, only what stands before.
  EXPECT_EQ(names_offered(s, 1, 17), (Names{{"SIZE", "21 constant"}, {"total", "6 int global"}}));
}

TEST(CompletionTest, ALocalHidesAGlobalOfItsName) {
  Analysis a;
  a.cross_reference.names = {"v", "f"};
  a.cross_reference.declarations = {
      {0, DeclarationKind::global, "int", false, true, span(1, 5, 6), span(1, 5, 6), -1},
      {1, DeclarationKind::function, "int", false, true, span(2, 10, 11), {{2, 1}, {2, 30}}, -1},
      {0, DeclarationKind::local, "char", true, true, span(2, 18, 19), span(2, 13, 22), 1}};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "int v;\nfunc int f: char v[2]; { v; }\n{ v; }\n");
  EXPECT_EQ(names_offered(s, 1, 26)["v"], "6 char[] local");
  EXPECT_EQ(names_offered(s, 2, 2)["v"], "6 int global");
}

// Every label offered where "|" stands, in order, the 78 library functions
// as one "<library>".
std::vector<std::string> offered(std::string_view marked) {
  const std::size_t bar = marked.find('|');
  const std::string text = std::string(marked.substr(0, bar)) + std::string(marked.substr(bar + 1));
  TestSession s;
  s.server.analyze = check_document;
  s.initialize({"utf-8"});
  s.open(kUri, text);
  int64_t line = 0, character = 0;
  for (std::size_t i = 0; i < bar; ++i) {
    marked[i] == '\n' ? (++line, character = 0) : ++character;
  }
  std::vector<std::string> labels;
  std::size_t library = 0;
  const json answer = s.request("textDocument/completion", at(line, character));
  if (!answer.contains("items")) ADD_FAILURE() << answer.dump();
  for (const json& item : answer["items"]) {
    if (item["detail"] == "library function") {
      if (library++ == 0) labels.push_back("<library>");
    } else {
      labels.push_back(item["label"]);
    }
  }
  EXPECT_TRUE(library == 0 || library == 78) << library;
  return labels;
}

TEST(CompletionTest, OffersOnlyWhatThePartOfTheProgramTakes) {
  using Labels = std::vector<std::string>;
  const Labels statement = {"if",     "while", "do",   "inline", "exit",
                            "return", "break", "char", "int",    "pnt"};
  auto with = [](Labels names, const Labels& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
  };
  struct Case {
    const char* source;
    Labels labels;
  } cases[] = {
      // Every section may begin: no statement keyword, no name.
      {"|", {"func", "char", "int", "pnt", "const", "proto"}},
      // A statement: no func, const or proto; the names in scope.
      {"int g;\nfunc int f(int p): int l; {\n  |\n}\n{ }\n",
       with({"g", "f", "p", "l"}, with(statement, {"<library>"}))},
      // The word being typed does not count; what follows the cursor neither.
      {"int total;\n{ to|tal = 1; }\n", with({"total"}, with(statement, {"<library>"}))},
      // An operand: names and the prefix type operators, no statement keyword.
      {"const K 2;\nint a;\n{ a = |", {"K", "a", "char", "int", "pnt", "<library>"}},
      // A type: nothing else.
      {"int g;\nfunc |", {"char", "int", "pnt"}},
      // A name being declared: none of the names in use.
      {"int g;\nint |", {}},
      // A function's name: one prototyped and not yet defined, no variable.
      {"int g;\nproto int f:\nproto int h:\nfunc int h: { return 1; }\nfunc int |", {"f"}},
      // After a function head: its locals' types, const, or the body.
      {"func int f: |", {"char", "int", "pnt", "const"}},
      // After an operand in an if: an operator, else, or the statement's end.
      {"int a;\n{ if (a) a = 1 |", {"else"}},
      // Inside a comment or a literal nothing fits.
      {"{ /* a |", {}},
      {"{ puts(\"|\"); }", {}},
      // After the main body nothing may follow.
      {"{ }\n|", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(offered(c.source), c.labels) << c.source;
}

}  // namespace
}  // namespace talint::lsp::test
