/*
 * Checks the line index against small texts, then the lookups of a line and of its end against an
 * index built from one text.
 */
#include "src/ground/line_starts.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

TEST(LineStartsTest, EachLineBeginsAfterALineFeed) {
  struct Case {
    std::string text;
    std::vector<std::size_t> starts;
  };
  // A carriage return stays part of its line, and the explicit length keeps the bytes after the
  // embedded null.
  const Case cases[] = {
      {"", {0}},
      {"abc", {0}},
      {"a\n", {0, 2}},
      {"\n\n", {0, 1, 2}},
      {"ab\r\ncd\ne", {0, 4, 7}},
      {std::string("a\0\nb", 4), {0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(line_starts(c.text), c.starts) << c.text;
}

TEST(LineStartsTest, FindsTheLineOfAnOffsetAndItsEnd) {
  const std::string text = "ab\n\ncd";
  const std::vector<std::size_t> starts = line_starts(text);
  const std::size_t lines[] = {0, 0, 0, 1, 2, 2, 2, 2};  // offsets 0 to 7, past the end
  for (std::size_t offset = 0; offset < 8; ++offset) {
    EXPECT_EQ(line_holding(starts, offset), lines[offset]) << offset;
  }
  EXPECT_EQ(line_end(starts, 0, text.size()), 2u);
  EXPECT_EQ(line_end(starts, 1, text.size()), 3u);
  EXPECT_EQ(line_end(starts, 2, text.size()), 6u);
}

}  // namespace
}  // namespace talint
