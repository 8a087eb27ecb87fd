#include "src/lsp/line_index.h"

#include <gtest/gtest.h>

#include <string>

namespace talint::lsp {
namespace {

// "é" is two bytes and one UTF-16 unit, "😀" four bytes and two units.
constexpr const char* kE = "\xC3\xA9";
constexpr const char* kSmile = "\xF0\x9F\x98\x80";

// One place in the text, written in three ways. In "xéyz" the "z" is column 5 for the checker,
// character 4 in UTF-8 and character 3 in UTF-16.
struct ConversionCase {
  const char* what;
  std::string text;
  SourcePosition source;  // as the checker counts
  LspPosition utf8, utf16;
};

// Each case becomes a test of its own, and `what` names it when an expectation fails.
class ConversionTable : public testing::TestWithParam<ConversionCase> {};

// Each case is read through a fresh index and through one made in the
// blocks of another text's, with its carriage returns and long lines of
// characters of many bytes.
TEST_P(ConversionTable, CheckerPositionsMeetClientPositions) {
  const ConversionCase& c = GetParam();
  std::string other = "x\r\r\ny\rz\n";
  for (int i = 0; i < 100; ++i) other += std::string(kE) + kSmile;
  const LineIndex fresh = index_lines(c.text);
  const LineIndex refilled = index_lines(c.text, index_lines(other));
  for (const LineIndex* lines : {&fresh, &refilled}) {
    for (PositionEncoding encoding : {PositionEncoding::utf8, PositionEncoding::utf16}) {
      const DocumentText doc{c.text, *lines, encoding};
      const LspPosition want = encoding == PositionEncoding::utf8 ? c.utf8 : c.utf16;
      const LspPosition got = lsp_position_at(doc, offset_of(doc, c.source), Round::down);
      EXPECT_EQ(got.line, want.line) << c.what;
      EXPECT_EQ(got.character, want.character) << c.what;
      const SourcePosition back = to_source(doc, want);
      EXPECT_EQ(back.line, c.source.line) << c.what;
      EXPECT_EQ(back.column, c.source.column) << c.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionTable,
    testing::Values(
        ConversionCase{"the start", "abc", {1, 1}, {0, 0}, {0, 0}},
        ConversionCase{"past a line's end", "ab\ncd", {1, 3}, {0, 2}, {0, 2}},
        ConversionCase{"a second line", "ab\ncd", {2, 2}, {1, 1}, {1, 1}},
        ConversionCase{
            "after a two-byte character", std::string("x") + kE + "yz", {1, 5}, {0, 4}, {0, 3}},
        ConversionCase{
            "after a four-byte character", std::string(kSmile) + "y", {1, 6}, {0, 5}, {0, 3}},
        ConversionCase{"on a line after characters of many bytes",
                       std::string(kE) + "\n" + kE + kSmile + "!",
                       {2, 7},
                       {1, 6},
                       {1, 3}},
        // The checker never sees a carriage return, so it takes no column.
        ConversionCase{"after a CR LF line end", "ab\r\ncd", {2, 2}, {1, 1}, {1, 1}},
        ConversionCase{"a carriage return inside a line", "a\rbc\nd", {1, 3}, {1, 1}, {1, 1}},
        ConversionCase{"the end of input after a last line end", "ab\n", {2, 1}, {1, 0}, {1, 0}}));

TEST(LineIndexTest, PositionsOutsideTheTextAreItsNearestEnd) {
  // The bytes are "a" at 0, "é" at 1 and 2, the line break at 3 and "bc" at 4 and 5. Too large a
  // character stops at 3, while too large a line goes to the text's end at 6.
  const std::string text = std::string("a") + kE + "\nbc";
  const LineIndex lines = index_lines(text);
  for (PositionEncoding encoding : {PositionEncoding::utf8, PositionEncoding::utf16}) {
    const DocumentText doc{text, lines, encoding};
    EXPECT_EQ(offset_of(doc, LspPosition{0, 99}), 3u);  // the end of its line
    EXPECT_EQ(offset_of(doc, LspPosition{7, 0}), text.size());
    EXPECT_EQ(offset_of(doc, SourcePosition{1, 99}), 3u);
    EXPECT_EQ(offset_of(doc, SourcePosition{9, 1}), text.size());
    EXPECT_EQ(offset_of(doc, SourcePosition{0, 0}), 0u);
  }
}

TEST(LineIndexTest, AUtf16PositionInsideASurrogatePairIsTheCharacterItBelongsTo) {
  const std::string text = std::string("a") + kSmile + "b";
  const LineIndex lines = index_lines(text);
  const DocumentText doc{text, lines, PositionEncoding::utf16};
  // "a" is unit 0 and the smile units 1 and 2. Unit 2 is its second half and falls back to offset
  // 1; unit 3 is "b", four bytes further on at 5.
  EXPECT_EQ(offset_of(doc, LspPosition{0, 2}), 1u);
  EXPECT_EQ(offset_of(doc, LspPosition{0, 3}), 5u);
}

// The checker takes each byte of 128 or more as a token of its own; a range
// over one byte of "é" covers the whole character, in UTF-16 as in UTF-8
// (whose client counts bytes and needs no rounding).
TEST(LineIndexTest, ARangeOverPartOfACharacterCoversAllOfIt) {
  const std::string text = std::string("x") + kE + "y";
  const LineIndex lines = index_lines(text);
  const DocumentText utf16{text, lines, PositionEncoding::utf16};
  // Columns 2 and 3 are the two bytes of "é". Either way the start rounds down to 1 or the end
  // rounds up to 2, and the other end is already there.
  for (int64_t column : {2, 3}) {
    const LspRange r = to_lsp(utf16, {{1, column}, {1, column + 1}});
    EXPECT_EQ(r.start.character, 1) << column;
    EXPECT_EQ(r.end.character, 2) << column;
  }
  const DocumentText utf8{text, lines, PositionEncoding::utf8};
  const LspRange second_byte = to_lsp(utf8, {{1, 3}, {1, 4}});
  EXPECT_EQ(second_byte.start.character, 2);
  EXPECT_EQ(second_byte.end.character, 3);
}

TEST(LineIndexTest, BytesThatAreNoUtf8CountAsOneUnitEach) {
  // \xC3 would begin a two-byte character, but "(" cannot continue it, and \x80 continues nothing.
  // Five bytes thus make five units, and offsets equal characters.
  const std::string text = "\xFF\xC3(\x80z";
  const LineIndex lines = index_lines(text);
  const DocumentText doc{text, lines, PositionEncoding::utf16};
  EXPECT_EQ(lsp_position_at(doc, 5, Round::down).character, 5);
  EXPECT_EQ(offset_of(doc, LspPosition{0, 4}), 4u);
}

TEST(LineIndexTest, AReversedRangeIsEmptyAtItsStart) {
  const std::string text = "abcdef";
  const LineIndex lines = index_lines(text);
  // Column 5 is offset 4 and column 2 is offset 1, so the end is raised to 4.
  const LspRange r = to_lsp({text, lines, PositionEncoding::utf8}, {{1, 5}, {1, 2}});
  EXPECT_EQ(r.start.character, 4);
  EXPECT_EQ(r.end.character, 4);
}

// Long lines convert through marks kept every few bytes; every offset of
// such lines must convert as a walk from the line's start would.
TEST(LineIndexTest, LongLinesConvertAsAWalkFromTheirStart) {
  // One checker line full of carriage returns, then one long line of many
  // characters of more than a byte.
  const char* pieces[] = {"a", kE, kSmile, "bc", "\xFF", "\r"};
  std::string text;
  // A fixed seed gives the same text on each run, and unsigned arithmetic wraps by definition. The
  // index is taken from the higher bits because the low bits of such a generator repeat quickly.
  for (unsigned i = 0, r = 7; i < 3000; ++i, r = r * 1103515245u + 12345u) {
    // The "x" keeps a carriage return from standing right before the "\n", where the two would be
    // one client line break and upset the counts below.
    if (i == 2000) text += "x\n";
    // After the first 2000 pieces the "\r" is left out, so the rest stays one line for the client
    // as well.
    text += pieces[(r >> 16) % (i < 2000 ? 6 : 5)];
  }
  const LineIndex lines = index_lines(text);
  const DocumentText utf16{text, lines, PositionEncoding::utf16};
  int64_t lsp_line = 0, units = 0, checker_line = 1, column = 1;
  for (std::size_t at = 0; at <= text.size();) {
    // The length is read off the known pieces, not asked of the UTF-8 code that the index uses.
    // That keeps the expected counts independent.
    const std::size_t length = at == text.size()                  ? 1
                               : text.compare(at, 4, kSmile) == 0 ? 4
                               : text.compare(at, 2, kE) == 0     ? 2
                                                                  : 1;
    const LspPosition p = lsp_position_at(utf16, at, Round::down);
    ASSERT_EQ(p.line, lsp_line) << at;
    ASSERT_EQ(p.character, units) << at;
    ASSERT_EQ(offset_of(utf16, LspPosition{lsp_line, units}), at) << at;
    const SourcePosition s = source_position_at(utf16, at);
    ASSERT_EQ(s.line, checker_line) << at;
    ASSERT_EQ(s.column, column) << at;
    // A carriage return shares its column with the next byte that is not one, so that column leads
    // to the later offset and the way back cannot be checked here.
    if (at < text.size() && text[at] != '\r') {
      ASSERT_EQ(offset_of(utf16, SourcePosition{checker_line, column}), at) << at;
    }
    if (at == text.size()) break;
    const char c = text[at];
    if (c == '\r' || c == '\n') {
      ++lsp_line, units = 0;
    } else {
      units += length == 4 ? 2 : 1;
    }
    // The column drops to 0 because the next statement adds the line break's own byte, which makes
    // it 1.
    if (c == '\n') ++checker_line, column = 0;
    if (c != '\r') column += static_cast<int64_t>(length);
    at += length;
  }
}

// A walk without an index finds every client position where the index
// does, from any cursor; a line the text does not have is none.
TEST(LineIndexTest, AWalkFindsWhatTheIndexFinds) {
  const std::string text = std::string("a") + kE + "\r\n" + kSmile + "b\r\rc\n\n" + kE;
  const LineIndex lines = index_lines(text);
  for (PositionEncoding encoding : {PositionEncoding::utf8, PositionEncoding::utf16}) {
    const DocumentText doc{text, lines, encoding};
    LineCursor cursor;
    for (int64_t line : {0, 1, 2, 3, 5, 4, 2, 0, 4}) {
      for (int64_t character = 0; character < 7; ++character) {
        EXPECT_EQ(walk_to(text, {line, character}, encoding, cursor),
                  offset_of(doc, LspPosition{line, character}))
            << line << ":" << character;
        EXPECT_EQ(cursor.line, line);
      }
    }
    EXPECT_EQ(walk_to(text, {6, 0}, encoding, cursor), std::nullopt);
  }
}

}  // namespace
}  // namespace talint::lsp
