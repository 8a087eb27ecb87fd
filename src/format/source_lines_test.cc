#include "src/format/source_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace talint {
namespace {

TEST(SourceLinesTest, LinesAsTheScannerReadsThem) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;  // line 1 on, then one past the last
  } cases[] = {
      {"", {"", ""}},
      {"a", {"a", ""}},
      {"a\n", {"a", "", ""}},
      {"a\nbc\n\nd", {"a", "bc", "", "d", ""}},
      {"a\r\nb\rc\r\n", {"a", "bc", "", ""}},  // carriage returns dropped
      {"a\nb\x1a\nc", {"a", "b", ""}},         // nothing after a byte 26
      {std::string_view("a\0b\n", 4), {std::string_view("a\0b", 3), "", ""}},
  };
  for (const auto& c : cases) {
    const SourceLines lines = index_lines(c.text);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(line_at(lines, static_cast<int64_t>(i + 1)), c.lines[i]) << c.text << " " << i;
    }
    EXPECT_EQ(line_at(lines, 0), "");
    EXPECT_EQ(lines.starts.size(), c.lines.size() - 1) << c.text;
  }
}

TEST(SourceLinesTest, Utf8LengthAcceptsWellFormedCharactersOnly) {
  const struct {
    std::string_view bytes;
    std::size_t length;
  } cases[] = {
      {"a", 1},
      {"\xc3\xa9", 2},
      {"\xe2\x82\xac", 3},
      {"\xf0\x9f\x98\x80", 4},
      {"\xf4\x8f\xbf\xbf", 4},  // U+10FFFF
      {"\xc3", 0},              // cut short
      {"\xe2\x82", 0},
      {"\xa9", 0},      // a continuation byte alone
      {"\xc0\xaf", 0},  // overlong
      {"\xe0\x80\xaf", 0},
      {"\xf0\x80\x80\xaf", 0},
      {"\xed\xa0\x80", 0},      // a surrogate
      {"\xf4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 0},
      {"\xff", 0},
      {"\xc3x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_length(c.bytes, 0), c.length) << c.bytes;
}

TEST(SourceLinesTest, CharacterColumnsCountEachCharacterOnce) {
  // Line 2 starts past 70 bytes, so the count crosses a block of 64.
  const std::string text = std::string(70, 'a') + "\n" + "\xc3\xa9" + "x\xff" + "\xe2\x82\xac" +
                           "y" + std::string(100, '\xc3') + "z\r\n" + "q";
  const SourceLines lines = index_lines(text);
  const CharacterIndex index = index_characters(text_of(lines));
  const struct {
    SourcePosition byte;
    int64_t column;
  } cases[] =
      {
          {{1, 1}, 1},     {{1, 71}, 71},   {{2, 1}, 1},     {{2, 3}, 2},
          {{2, 4}, 3},     {{2, 5}, 4},     {{2, 8}, 5},     {{2, 9}, 6},
          {{2, 109}, 106}, {{2, 110}, 107}, {{2, 112}, 109},  // past the line's end
          {{3, 1}, 1},     {{3, 2}, 2},     {{9, 4}, 4},      // past the last line
      };
  for (const auto& c : cases) {
    EXPECT_EQ(character_column(lines, index, c.byte), c.column)
        << c.byte.line << ":" << c.byte.column;
  }
  // ASCII text needs no index; columns stay as they are.
  const SourceLines ascii = index_lines("abc\ndef");
  const CharacterIndex none = index_characters(text_of(ascii));
  EXPECT_TRUE(none.bits.empty());
  EXPECT_EQ(character_column(ascii, none, {2, 3}), 3);
}

// The lines kept from a file read again are those of the whole text, line
// ends, carriage returns and a byte 26 handled alike; the others are empty.
TEST(SourceLinesTest, KeptLinesReadAsTheWholeTextsLines) {
  const std::string texts[] = {
      "a\n\xc3\xa9t\xc3\xa9 x\nccc\ndd",
      "a\r\nbb\r\n\r\ncc\r\n",
      "one\ntwo\x1a\nthree\n",
      "",
  };
  const std::vector<int64_t> wanted = {1, 2, 4, 5};
  for (const std::string& text : texts) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    const SourceLines kept = keep_lines(file, wanted);
    std::fclose(file);
    const SourceLines whole = index_lines(text);
    const CharacterIndex kept_index = index_characters(text_of(kept));
    const CharacterIndex whole_index = index_characters(text_of(whole));
    for (int64_t line = 0; line <= 6; ++line) {
      const bool is_wanted = std::find(wanted.begin(), wanted.end(), line) != wanted.end();
      EXPECT_EQ(line_at(kept, line), is_wanted ? line_at(whole, line) : "")
          << testing::PrintToString(text) << " line " << line;
      if (!is_wanted) continue;
      for (int64_t column = 1; column <= 6; ++column) {
        EXPECT_EQ(character_column(kept, kept_index, {line, column}),
                  character_column(whole, whole_index, {line, column}))
            << testing::PrintToString(text) << " " << line << ":" << column;
      }
    }
  }
}

}  // namespace
}  // namespace talint
