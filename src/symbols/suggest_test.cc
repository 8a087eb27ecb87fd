#include "src/symbols/suggest.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

TEST(SuggestTest, EditDistanceCountsEachKindOfEditOnceAndIgnoresCase) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"total", "TOTAL", 0}, {"total", "totl", 1},  {"total", "totals", 1},
      {"total", "tatal", 1}, {"total", "ttoal", 1}, {"total", "tota", 1},
      {"count", "total", 4}, {"", "ab", 2},         {"abc", "", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_distance(c.a, c.b, 5), c.distance) << c.a << " / " << c.b;
  }
  EXPECT_EQ(edit_distance("count", "total", 2), 3);  // beyond the limit: limit + 1
  EXPECT_EQ(edit_distance("a", "abcdef", 2), 3);
}

// Names of every length about where the rows stop fitting on the stack give
// the distances of short ones: one swap, one replacement, one insertion.
TEST(SuggestTest, EditDistanceOfLongNamesAsOfShortOnes) {
  for (std::size_t length = 60; length <= 68; ++length) {
    const std::string stem(length - 2, 'n');
    EXPECT_EQ(edit_distance(stem + "ab", stem + "BA", 2), 1) << length;
    EXPECT_EQ(edit_distance(stem + "ab", stem + "ac", 2), 1) << length;
    EXPECT_EQ(edit_distance(stem + "ab", stem + "abc", 2), 1) << length;
    EXPECT_EQ(edit_distance(stem + "ab", "x" + stem + "yz", 2), 3) << length;
  }
}

struct Scope {
  NamePool names;
  SymbolTables tables;
  int32_t add(NameList& list, const char* text) {
    int32_t index = intern_name(names, text);
    append(list, index);
    return index;
  }
  std::string suggest(const char* text) {
    Suggestions s;
    return std::string(suggest_name(s, tables, names, intern_name(names, text)));
  }
};

TEST(SuggestTest, TheClosestDeclaredNameWithinTheLimitIsSuggested) {
  Scope scope;
  scope.add(scope.tables.global_list, "total");
  scope.add(scope.tables.global_list, "Count");
  scope.add(scope.tables.constant_list, "SIZE");
  scope.add(scope.tables.function_list, "average");
  EXPECT_EQ(scope.suggest("totl"), "total");
  EXPECT_EQ(scope.suggest("COUNTS"), "Count");  // letter case ignored, first spelling shown
  EXPECT_EQ(scope.suggest("sise"), "SIZE");
  EXPECT_EQ(scope.suggest("avrage"), "average");
  EXPECT_EQ(scope.suggest("prinf"), "printf");  // a library function, as programs write it
  EXPECT_EQ(scope.suggest("xyz"), "");
  scope.add(scope.tables.function_list, "f");
  EXPECT_EQ(scope.suggest("x"), "");  // replacing the whole name is no near miss
  // One edit for a name of up to four characters, two beyond.
  EXPECT_EQ(scope.suggest("cnt"), "");
  EXPECT_EQ(scope.suggest("tot"), "");
  EXPECT_EQ(scope.suggest("totaal"), "total");
  EXPECT_EQ(scope.suggest("ttal"), "total");
}

TEST(SuggestTest, LocalsComeBeforeGlobalsAtTheSameDistance) {
  Scope scope;
  scope.add(scope.tables.global_list, "value1");
  scope.add(scope.tables.local_list, "value2");
  EXPECT_EQ(scope.suggest("value"), "value2");
}

TEST(SuggestTest, ARunsComparisonsAreBounded) {
  Scope scope;
  for (int i = 0; i < 10; ++i) {
    scope.add(scope.tables.global_list, ("unrelated" + std::to_string(i)).c_str());
  }
  scope.add(scope.tables.global_list, "total");
  Suggestions s;
  s.comparisons_left = 10;  // spent before "total" is reached
  EXPECT_EQ(suggest_name(s, scope.tables, scope.names, intern_name(scope.names, "totl")), "");
  EXPECT_EQ(s.comparisons_left, 0);
}

// Each undefined use names its record: the note goes to the use before the
// definition, whatever records stand between, and not to one after it.
TEST(SuggestTest, AFunctionDefinedLaterIsNotedOnItsOwnRecord) {
  std::vector<DiagnosticRecord> records(4);
  records[1].name = "twice";
  records[1].notes = {{"did you mean 'twine'?", false, {}}};
  records[3].name = "twice";
  records[3].notes = {{"did you mean 'twine'?", false, {}}};
  CrossReference x;
  const SourceRange defined{{5, 6}, {5, 11}};
  Declaration prototype;
  prototype.name = 7;
  prototype.kind = DeclarationKind::prototype;
  Declaration function = prototype;
  function.kind = DeclarationKind::function;
  function.name_range = defined;
  x.declarations = {prototype, function};
  x.undefined_uses = {{7, 1, {2, 3}}, {9, 2, {3, 1}}, {7, 3, {6, 1}}};
  note_functions_defined_later(records, x);
  ASSERT_EQ(records[1].notes.size(), 1u);
  EXPECT_EQ(records[1].notes[0].text,
            "'twice' is a function defined on line 5; declare it before this use with a prototype");
  EXPECT_TRUE(records[1].notes[0].has_range);
  EXPECT_EQ(records[1].notes[0].range, defined);
  EXPECT_TRUE(records[2].notes.empty());
  EXPECT_EQ(records[3].notes[0].text, "did you mean 'twine'?");
}

}  // namespace
}  // namespace talint
