/*
 * Converts between checker positions, client positions and byte offsets, with the offset always
 * the meeting point. index_lines scans a text once and records both kinds of lines, plus marks for
 * lines where bytes and columns or units differ. A conversion then finds its line, jumps to a mark
 * and walks the few bytes left, so the index must come from the very text it is used with. walk_to
 * does the client's direction without an index, for a text that is still changing.
 */
#include "src/lsp/line_index.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "src/ground/line_starts.h"
#include "src/ground/utf8.h"

namespace talint::lsp {
namespace {

// The length in bytes of the well-formed UTF-8 character at `at`; 1 for a
// byte that begins none, so every byte is counted once. A character never
// holds a line break, so none runs past its line's end.
std::size_t character_length(std::string_view text, std::size_t at) {
  return std::max<std::size_t>(utf8_length(text, at), 1);
}

// Characters beyond the basic plane take two UTF-16 units.
int64_t utf16_units(std::size_t length) { return length == 4 ? 2 : 1; }

// True when no byte is 128 or more: then a byte is a UTF-16 unit.
bool is_ascii(std::string_view s) {
  // ORs the bytes together eight at a time, so a high bit set anywhere survives to the single test
  // at the end. memcpy reads the word without needing aligned data.
  uint64_t seen = 0;
  std::size_t at = 0;
  for (uint64_t w; at + sizeof w <= s.size(); at += sizeof w) {
    std::memcpy(&w, s.data() + at, sizeof w);
    seen |= w;
  }
  // The last bytes, fewer than eight, gather in the lowest byte, which the mask covers too.
  for (; at < s.size(); ++at) seen |= static_cast<unsigned char>(s[at]);
  return (seen & 0x8080808080808080u) == 0;
}

// Bytes between marks: a smaller step shortens the walk of each conversion but costs more memory.
constexpr std::size_t kMarkStep = 64;
using Mark = LineIndex::Mark;

// The last mark at or before the offset; the offset's line has one at its start.
const Mark& mark_before(const std::vector<Mark>& marks, std::size_t offset) {
  // Needs the marks sorted by offset, which holds because lines are marked in text order.
  return *(std::upper_bound(marks.begin(), marks.end(), offset,
                            [](std::size_t o, const Mark& m) { return o < m.offset; }) -
           1);
}

// The last mark of the line [start, end) whose count is at most `count`.
const Mark& mark_for_count(const std::vector<Mark>& marks, std::size_t start, std::size_t end,
                           uint64_t count) {
  auto by_offset = [](const Mark& m, std::size_t o) { return m.offset < o; };
  // Counts begin again at 0 on each line, so they are in order only within one; the search is
  // first narrowed to this line's marks.
  const auto first = std::lower_bound(marks.begin(), marks.end(), start, by_offset);
  const auto last = std::lower_bound(first, marks.end(), end, by_offset);
  // The first mark counts 0 and always qualifies, so the search starts after it. That relies on
  // the line having a mark, which every line with a carriage return or a non-ASCII byte does, as
  // it cannot be empty. Among equal counts, as in a long run of carriage returns, the last mark is
  // taken.
  return *(std::upper_bound(
               first + 1, last, count,
               [](uint64_t c, const Mark& m) { return c < static_cast<uint64_t>(m.count); }) -
           1);
}

void mark_columns(std::string_view text, std::size_t start, std::size_t end,
                  std::vector<Mark>& marks) {
  int64_t columns = 0;
  for (std::size_t at = start; at < end; ++at) {
    // The mark is stored before its own byte is counted, so a count covers the bytes before the
    // offset.
    if ((at - start) % kMarkStep == 0) marks.push_back({at, columns});
    if (text[at] != '\r') ++columns;
  }
}

void mark_units(std::string_view text, std::size_t start, std::size_t end,
                std::vector<Mark>& marks) {
  int64_t units = 0;
  std::size_t next = start;
  for (std::size_t at = start; at < end;) {
    if (at >= next) {
      marks.push_back({at, units});
      // Marks stand only at characters' starts, so a gap can exceed the step: a four-byte
      // character at 63 puts the next mark at 67.
      next = at + kMarkStep;
    }
    const std::size_t length = character_length(text, at);
    units += utf16_units(length);
    at += length;
  }
}

}  // namespace

LineIndex index_lines(std::string_view text, LineIndex reuse) {
  // Takes over the old vectors for their capacity only; each one is refilled or cleared below, so
  // nothing of the former text remains.
  LineIndex index = std::move(reuse);
  index.checker_line_starts = line_starts(text, std::move(index.checker_line_starts));
  const std::vector<std::size_t>& lines = index.checker_line_starts;
  index.checker_line_has_cr.assign(lines.size(), false);
  index.lsp_lines.clear();
  index.lsp_lines.reserve(lines.size());
  index.column_marks.clear();
  index.unit_marks.clear();
  // Two scans of the whole text spare the common plain document a scan of every line.
  const bool all_ascii = is_ascii(text);
  const bool any_cr = std::memchr(text.data(), '\r', text.size()) != nullptr;
  const auto add_lsp_line = [&](std::size_t start, std::size_t end) {
    index.lsp_lines.push_back({start, end, all_ascii || is_ascii(text.substr(start, end - start))});
  };
  // The client's lines are the checker's, split at each carriage return
  // that no line feed follows; "\r\n" ends one line.
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::size_t end = line_end(lines, line, text.size());
    std::size_t from = lines[line];
    std::size_t until = end;
    for (const void* found;
         any_cr && (found = std::memchr(text.data() + from, '\r', end - from));) {
      const auto cr = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      index.checker_line_has_cr[line] = true;
      // This carriage return belongs to a "\r\n", so the client's line ends before it. At the end
      // of the text no line feed follows, and the return ends a line with an empty one after it.
      // For "a\rb\r\n" the lines are [0,1), [2,3) and [5,5).
      if (cr + 1 == end && end < text.size()) {
        until = cr;
        break;
      }
      add_lsp_line(from, cr);
      from = cr + 1;
    }
    add_lsp_line(from, until);
  }
  const std::vector<std::size_t>& starts = index.checker_line_starts;
  for (std::size_t line = 0; line < starts.size(); ++line) {
    // Lines ending in "\r\n" are marked too, because their carriage return takes no column either.
    if (index.checker_line_has_cr[line]) {
      mark_columns(text, starts[line], line_end(starts, line, text.size()), index.column_marks);
    }
  }
  for (const LineIndex::LspLine& line : index.lsp_lines) {
    if (!line.ascii) mark_units(text, line.start, line.end, index.unit_marks);
  }
  return index;
}

std::size_t offset_of(const DocumentText& doc, SourcePosition p) {
  const std::vector<std::size_t>& starts = doc.lines.checker_line_starts;
  if (p.line < 1) return 0;
  if (static_cast<uint64_t>(p.line) > starts.size()) return doc.text.size();
  const auto line = static_cast<std::size_t>(p.line - 1);
  const std::size_t start = starts[line];
  const std::size_t end = line_end(starts, line, doc.text.size());
  const uint64_t skip = p.column < 1 ? 0 : static_cast<uint64_t>(p.column - 1);
  // Comparing before adding keeps a huge column from overflowing the offset.
  if (!doc.lines.checker_line_has_cr[line]) return skip >= end - start ? end : start + skip;
  const Mark& mark = mark_for_count(doc.lines.column_marks, start, end, skip);
  std::size_t at = mark.offset;
  for (auto counted = static_cast<uint64_t>(mark.count); at < end; ++at) {
    // Carriage returns are passed before the count is tested, so the result is the byte that owns
    // the column: in "a\rbc" column 2 is offset 2, the b.
    if (doc.text[at] == '\r') continue;
    if (counted == skip) break;
    ++counted;
  }
  return at;
}

SourcePosition source_position_at(const DocumentText& doc, std::size_t offset) {
  const std::vector<std::size_t>& starts = doc.lines.checker_line_starts;
  offset = std::min(offset, doc.text.size());
  const std::size_t line = line_holding(starts, offset);
  if (!doc.lines.checker_line_has_cr[line] || offset == starts[line]) {
    return {static_cast<int64_t>(line) + 1, 1 + static_cast<int64_t>(offset - starts[line])};
  }
  const Mark& mark = mark_before(doc.lines.column_marks, offset);
  const auto from = doc.text.begin() + static_cast<std::ptrdiff_t>(mark.offset);
  const auto crs = std::count(from, doc.text.begin() + static_cast<std::ptrdiff_t>(offset), '\r');
  // In "a\rbc" offset 3 lies three bytes past the mark at 0 with one carriage return between,
  // which gives column 3.
  return {static_cast<int64_t>(line) + 1,
          1 + mark.count + static_cast<int64_t>(offset - mark.offset) - crs};
}

LspPosition lsp_position_at(const DocumentText& doc, std::size_t offset, Round round) {
  const std::vector<LineIndex::LspLine>& lines = doc.lines.lsp_lines;
  offset = std::min(offset, doc.text.size());
  const auto found = std::upper_bound(
      lines.begin(), lines.end(), offset,
      [](std::size_t o, const LineIndex::LspLine& line) { return o < line.start; });
  // The last line starting at or before the offset; an offset on a line break still belongs to the
  // line it ends.
  const LineIndex::LspLine& line = *(found - 1);
  const auto line_number = static_cast<int64_t>(found - 1 - lines.begin());
  const std::size_t to = std::min(offset, line.end);  // between "\r" and "\n": the line's end
  if (doc.encoding == PositionEncoding::utf8 || line.ascii) {
    return {line_number, static_cast<int64_t>(to - line.start)};
  }
  if (to == line.start) return {line_number, 0};
  const Mark& mark = mark_before(doc.lines.unit_marks, to);
  int64_t units = mark.count;
  for (std::size_t at = mark.offset; at < to;) {
    const std::size_t length = character_length(doc.text, at);
    // Reached when `to` lies inside a character. In "x\xC3\xA9y" offset 2 rounds down to unit 1
    // and up to unit 2. UTF-8 and ASCII lines have returned above, so rounding never touches them.
    if (at + length > to && round == Round::down) break;
    units += utf16_units(length);
    at += length;
  }
  return {line_number, units};
}

std::size_t offset_of(const DocumentText& doc, LspPosition p) {
  const std::vector<LineIndex::LspLine>& lines = doc.lines.lsp_lines;
  if (p.line < 0) return 0;
  if (static_cast<uint64_t>(p.line) >= lines.size()) return doc.text.size();
  const LineIndex::LspLine& line = lines[static_cast<std::size_t>(p.line)];
  const uint64_t wanted = p.character < 0 ? 0 : static_cast<uint64_t>(p.character);
  if (doc.encoding == PositionEncoding::utf8 || line.ascii) {
    return wanted >= line.end - line.start ? line.end : line.start + wanted;
  }
  if (line.start == line.end) return line.start;
  // Starts from the last mark not past the wanted unit, so the walk below only has to go forward.
  const Mark& mark = mark_for_count(doc.lines.unit_marks, line.start, line.end, wanted);
  std::size_t at = mark.offset;
  for (auto units = static_cast<uint64_t>(mark.count); at < line.end;) {
    const std::size_t length = character_length(doc.text, at);
    units += static_cast<uint64_t>(utf16_units(length));
    if (units > wanted) break;  // inside a surrogate pair: its start
    at += length;
  }
  return at;
}

namespace {

// The first line break at or after `from`, or the text's size.
std::size_t next_break(std::string_view text, std::size_t from) {
  const char* begin = text.data() + from;
  const std::size_t rest = text.size() - from;
  const void* lf = std::memchr(begin, '\n', rest);
  const std::size_t until = lf == nullptr ? rest : static_cast<const char*>(lf) - begin;
  // Looks for a carriage return only up to the line feed, so a text without any is not searched to
  // its end for each line.
  const void* cr = std::memchr(begin, '\r', until);
  return from + (cr == nullptr ? until : static_cast<const char*>(cr) - begin);
}

}  // namespace

std::optional<std::size_t> walk_to(std::string_view text, LspPosition p, PositionEncoding encoding,
                                   LineCursor& cursor) {
  // Lines can only be walked forward, so an earlier one starts again from the top. The cursor is
  // taken on trust: its start must be where its line begins in this text.
  if (p.line < cursor.line) cursor = {};
  while (cursor.line < p.line) {
    const std::size_t end = next_break(text, cursor.start);
    // No break is left, so the wanted line does not exist; the cursor stays on the last line
    // reached and can still be used.
    if (end == text.size()) return std::nullopt;
    cursor.start =
        end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    ++cursor.line;
  }
  const std::size_t end = next_break(text, cursor.start);
  const uint64_t wanted = p.character < 0 ? 0 : static_cast<uint64_t>(p.character);
  if (encoding == PositionEncoding::utf8) {
    return wanted >= end - cursor.start ? end : cursor.start + wanted;
  }
  std::size_t at = cursor.start;
  for (uint64_t units = 0; at < end;) {
    const std::size_t length = character_length(text, at);
    units += static_cast<uint64_t>(utf16_units(length));
    if (units > wanted) break;  // inside a surrogate pair: its start
    at += length;
  }
  return at;
}

SourcePosition to_source(const DocumentText& doc, LspPosition p) {
  return source_position_at(doc, offset_of(doc, p));
}

LspRange to_lsp(const DocumentText& doc, const SourceRange& r) {
  const std::size_t begin = offset_of(doc, r.begin);
  // Clamped as offsets, where begin and end compare directly whatever lines they are on.
  const std::size_t end = std::max(begin, offset_of(doc, r.end));
  // Rounding outward keeps split characters whole; in UTF-16 even an empty range inside a
  // character grows to cover it.
  return {lsp_position_at(doc, begin, Round::down), lsp_position_at(doc, end, Round::up)};
}

}  // namespace talint::lsp
