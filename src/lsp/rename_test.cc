#include "src/lsp/rename.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

struct Rename : testing::Test {
  TestSession s{sample_analysis()};
  void SetUp() override {
    s.initialize({}, {{"rename", {{"prepareSupport", true}}}});
    s.open(kUri, sample_text());
  }
  json rename(int64_t line, int64_t character, std::string_view new_name) {
    json params = at(line, character);
    params["newName"] = new_name;
    return s.request("textDocument/rename", params);
  }
  // The error message of an answer, or "" for a result.
  static std::string refusal(const json& answer) {
    return answer.is_object() && answer.contains("error") && answer["error"]["code"] == -32803
               ? answer["error"]["message"].get<std::string>()
               : "";
  }
  static json edits(std::string_view new_name, std::initializer_list<json> ranges) {
    json list = json::array();
    for (const json& r : ranges) list.push_back({{"range", r}, {"newText", new_name}});
    return {{"changes", {{kUri, list}}}};
  }
};

TEST_F(Rename, PrepareGivesTheNameOrSaysWhyNot) {
  EXPECT_EQ(s.request("textDocument/prepareRename", at(4, 3)),
            json({{"range", range(4, 2, 4, 3)}, {"placeholder", "r"}}));
  EXPECT_EQ(refusal(s.request("textDocument/prepareRename", at(9, 3))),
            "'puts' is a library function and cannot be renamed");
  EXPECT_EQ(refusal(s.request("textDocument/prepareRename", at(5, 4))),
            "'return' is a keyword and cannot be renamed");
  EXPECT_EQ(refusal(s.request("textDocument/prepareRename", at(7, 1))),
            "There is no variable, constant or function here to rename");
}

TEST_F(Rename, RenamesEveryDeclarationAndUseInTheScope) {
  EXPECT_EQ(rename(4, 2, "result"),
            edits("result", {range(3, 27, 3, 28), range(4, 2, 4, 3), range(5, 9, 5, 10)}));
  EXPECT_EQ(rename(8, 12, "twofold"),
            edits("twofold", {range(2, 10, 2, 15), range(3, 9, 3, 14), range(8, 10, 8, 15)}));
  EXPECT_EQ(rename(1, 5, "sum"),
            edits("sum", {range(1, 4, 1, 9), range(5, 13, 5, 18), range(8, 2, 8, 7)}));
  EXPECT_EQ(rename(0, 6, "LIMIT"),
            edits("LIMIT", {range(0, 6, 0, 10), range(1, 17, 1, 21), range(8, 16, 8, 20)}));
}

TEST_F(Rename, RefusesNamesThatCannotBeOrWouldClash) {
  struct Case {
    int64_t line, character;
    const char* new_name;
    const char* refusal;
  };
  const Case cases[] = {
      {4, 2, "2x", "'2x' is not a valid name"},
      {4, 2, "", "'' is not a valid name"},
      {4, 2, "a-b", "'a-b' is not a valid name"},
      {4, 2, "While", "'While' is a keyword"},
      {4, 2, "Printf", "'Printf' is a library function"},
      {9, 3, "x", "'puts' is a library function and cannot be renamed"},
      {5, 4, "x", "'return' is a keyword and cannot be renamed"},
      // A second name in the function.
      {4, 2, "N", "'N' is already declared on line 4"},
      // A local that would hide a global its function uses.
      {4, 2, "total", "'total' is already declared on line 2"},
      // A local named like a constant or a function would scan as one.
      {4, 2, "SIZE", "'SIZE' is already declared on line 1"},
      {4, 2, "twice", "'twice' is already declared on line 3"},
      // A global hidden by a local where it is used; two globals of one name.
      {1, 5, "r", "'r' is already declared on line 4"},
      {1, 5, "table", "'table' is already declared on line 2"},
      {8, 12, "n", "'n' is already declared on line 4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(rename(c.line, c.character, c.new_name)), c.refusal) << c.new_name;
  }
}

TEST_F(Rename, AllowsWhatChangesNoOtherName) {
  // A local may hide a global its function never uses; a name may change case.
  EXPECT_EQ(refusal(rename(4, 2, "table")), "");
  EXPECT_EQ(refusal(rename(1, 12, "r")), "");
  EXPECT_EQ(rename(4, 2, "R"),
            edits("R", {range(3, 27, 3, 28), range(4, 2, 4, 3), range(5, 9, 5, 10)}));
}

// A client that takes documentChanges gets the version the edits were made
// for, so that it refuses them if its text is another.
TEST(RenameVersionTest, EditsNameTheirVersionWhenTheClientTakesIt) {
  TestSession s{sample_analysis()};
  s.request("initialize",
            {{"capabilities", {{"workspace", {{"workspaceEdit", {{"documentChanges", true}}}}}}}});
  s.open(kUri, sample_text(), 7);
  json params = at(4, 2);
  params["newName"] = "R";
  json edits = json::array();
  for (const json& r : {range(3, 27, 3, 28), range(4, 2, 4, 3), range(5, 9, 5, 10)}) {
    edits.push_back({{"range", r}, {"newText", "R"}});
  }
  EXPECT_EQ(s.request("textDocument/rename", params),
            json({{"documentChanges",
                   {{{"textDocument", {{"uri", kUri}, {"version", 7}}}, {"edits", edits}}}}}));
}

}  // namespace
}  // namespace talint::lsp::test
