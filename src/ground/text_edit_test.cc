#include "src/ground/text_edit.h"

#include <gtest/gtest.h>

namespace talint {
namespace {

TEST(TextEdit, PositionsMeetRawOffsetsPastCarriageReturns) {
  // The checker never sees a carriage return: "b" stands at column 2 of line 1.
  const std::string_view text = "a\rb\r\nxy\n";
  const LineStarts lines = index_line_starts(text);
  EXPECT_EQ(raw_offset(text, lines, {1, 2}), 2u);
  // A line's end stays before its "\r\n", so text added there ends the line.
  EXPECT_EQ(raw_offset(text, lines, {1, 3}), 3u);
  EXPECT_EQ(raw_offset(text, lines, {2, 2}), 6u);
  EXPECT_EQ(raw_offset(text, lines, {2, 9}), 7u);  // past the line: its end
  EXPECT_EQ(raw_offset(text, lines, {9, 1}), text.size());
  for (std::size_t offset : {0u, 2u, 5u, 7u, 8u}) {
    EXPECT_EQ(raw_offset(text, lines, position_at(text, lines, offset)), offset) << offset;
  }
}

// Without a carriage return a column is found at once; it must be where the
// walk along the line finds it, for every place in and past each line.
TEST(TextEdit, ATextWithoutCarriageReturnsTakesItsColumnsAtOnce) {
  for (const std::string_view text : {"ab\n\nxyz", "ab\n\nxyz\n", "", "\n"}) {
    LineStarts lines = index_line_starts(text);
    ASSERT_FALSE(lines.carriage_returns);
    LineStarts walked = lines;
    walked.carriage_returns = true;
    for (int64_t line = 0; line <= 5; ++line) {
      for (int64_t column = 0; column <= 6; ++column) {
        EXPECT_EQ(raw_offset(text, lines, {line, column}), raw_offset(text, walked, {line, column}))
            << "'" << text << "' " << line << ":" << column;
      }
    }
  }
}

TEST(TextEdit, SettledEditsApplyOnceAndMapOffsetsBothWays) {
  std::vector<ByteEdit> edits = {{6, 6, "X"}, {1, 3, "pq"}, {6, 6, "X"}};
  ASSERT_TRUE(settle_edits(edits));
  ASSERT_EQ(edits.size(), 2u);  // the repeated insertion once
  EXPECT_EQ(apply_edits("abcdefgh", edits), "apqdefXgh");
  EXPECT_EQ(offset_after(edits, 2), 1u);  // inside a replaced part: its start
  EXPECT_EQ(offset_after(edits, 7), 8u);
  EXPECT_EQ(offset_before(edits, 8, true), 7u);
  EXPECT_EQ(offset_before(edits, 6, true), std::nullopt);  // the inserted "X"
  EXPECT_EQ(offset_before(edits, 6, false), 6u);

  std::vector<ByteEdit> overlapping = {{1, 4, ""}, {3, 5, "z"}};
  EXPECT_FALSE(settle_edits(overlapping));
  std::vector<ByteEdit> same_place = {{2, 2, "a"}, {2, 2, "b"}};
  EXPECT_FALSE(settle_edits(same_place));
}

}  // namespace
}  // namespace talint
