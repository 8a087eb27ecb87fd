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

// The conversion searches instead of walking the line; it must land where a
// walk along the line, a byte at a time, does, for every place in and past
// each line, with and without carriage returns.
std::size_t walked_offset(std::string_view text, const LineStarts& lines, SourcePosition p) {
  if (p.line < 1) return 0;
  if (static_cast<std::size_t>(p.line) > lines.starts.size()) return text.size();
  std::size_t at = lines.starts[static_cast<std::size_t>(p.line - 1)];
  for (int64_t column = 1; column < p.column && at < text.size() && text[at] != '\n'; ++at) {
    if (text[at] != '\r') ++column;
  }
  std::size_t past = at;
  while (past < text.size() && text[past] == '\r') ++past;
  return past < text.size() && text[past] != '\n' ? past : at;
}

TEST(TextEdit, ColumnsAreFoundWhereAWalkAlongTheLineFindsThem) {
  for (const std::string_view text :
       {"ab\n\nxyz", "ab\n\nxyz\n", "", "\n", "\r\r\n", "a\r\rb\r\nc\rd", "\rab\r"}) {
    const LineStarts lines = index_line_starts(text);
    for (int64_t line = 0; line <= 5; ++line) {
      for (int64_t column = 0; column <= 7; ++column) {
        EXPECT_EQ(raw_offset(text, lines, {line, column}),
                  walked_offset(text, lines, {line, column}))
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
