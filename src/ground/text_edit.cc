/*
 * Turns edits given as line and column ranges into byte edits, applies them, and maps offsets
 * between the text before and after. index_line_starts comes first, byte_edits uses its index
 * through raw_offset, and settle_edits sorts the result and rejects conflicts. apply_edits,
 * offset_after and offset_before walk the edits once from the front, so they need them sorted and
 * free of overlaps.
 */
#include "src/ground/text_edit.h"

#include <algorithm>
#include <cstring>

namespace talint {

LineStarts index_line_starts(std::string_view text) {
  LineStarts lines;
  lines.carriage_returns = !text.empty() && std::memchr(text.data(), '\r', text.size()) != nullptr;
  lines.starts.push_back(0);
  for (const char *p = text.data(), *end = text.data() + text.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));) {
    ++p;
    lines.starts.push_back(static_cast<std::size_t>(p - text.data()));
  }
  return lines;
}

std::size_t raw_offset(std::string_view text, const LineStarts& lines, SourcePosition p) {
  if (p.line < 1) return 0;
  if (static_cast<std::size_t>(p.line) > lines.starts.size()) return text.size();
  std::size_t at = lines.starts[static_cast<std::size_t>(p.line - 1)];
  if (!lines.carriage_returns) {
    // At once, not a byte at a time: many edits on one long line would
    // otherwise cost its length each.
    const std::size_t line = static_cast<std::size_t>(p.line);
    const std::size_t line_end = line < lines.starts.size() ? lines.starts[line] - 1 : text.size();
    const std::size_t ahead = p.column > 1 ? static_cast<std::size_t>(p.column - 1) : 0;
    // A column past the line's end is held at that end, before the "\n".
    return at + std::min(ahead, line_end - at);
  }
  // A carriage return moves `at` but not the column: in "a\rb", column 2 stops at offset 1, and
  // the step below moves on to 2.
  for (int64_t column = 1; column < p.column && at < text.size() && text[at] != '\n'; ++at) {
    if (text[at] != '\r') ++column;
  }
  // Carriage returns take no column: a position before one inside a line is
  // past it, as the scanner saw it; at a line's end it stays before "\r\n".
  std::size_t past = at;
  while (past < text.size() && text[past] == '\r') ++past;
  return past < text.size() && text[past] != '\n' ? past : at;
}

SourcePosition position_at(std::string_view text, const LineStarts& lines, std::size_t offset) {
  offset = std::min(offset, text.size());
  const auto after = std::upper_bound(lines.starts.begin(), lines.starts.end(), offset);
  // The count of starts at or before `offset` is already the line counted from 1.
  const auto line = static_cast<std::size_t>(after - lines.starts.begin());
  SourcePosition p{static_cast<int64_t>(line), 1};
  for (std::size_t at = lines.starts[line - 1]; at < offset; ++at) {
    if (text[at] != '\r') ++p.column;
  }
  return p;
}

std::vector<ByteEdit> byte_edits(std::string_view text, const LineStarts& lines, const Fix& fix) {
  std::vector<ByteEdit> edits;
  for (const TextEdit& e : fix.edits) {
    const std::size_t begin = raw_offset(text, lines, e.range.begin);
    // A range whose end comes before its begin becomes an insertion at begin, so no edit has a
    // negative length.
    edits.push_back({begin, std::max(begin, raw_offset(text, lines, e.range.end)), e.new_text});
  }
  return edits;
}

bool settle_edits(std::vector<ByteEdit>& edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
  });
  // The same edit asked for twice is made once; sorting has brought equal ones together.
  edits.erase(std::unique(edits.begin(), edits.end()), edits.end());
  for (std::size_t i = 1; i < edits.size(); ++i) {
    // Edits that merely touch, such as 0 to 3 and 3 to 5, pass.
    if (edits[i].begin < edits[i - 1].end) return false;
    // Two different texts put at one place: which goes first is a guess.
    if (edits[i].begin == edits[i - 1].begin) return false;
  }
  return true;
}

std::string apply_edits(std::string_view text, std::span<const ByteEdit> edits) {
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t at = 0;
  for (const ByteEdit& e : edits) {
    out.append(text.substr(at, e.begin - at));
    out += e.new_text;
    at = e.end;
  }
  out.append(text.substr(at));
  return out;
}

// With bytes 2 to 4 replaced by "xyz", offset 3 maps to 2, the start of the new text, and offset 4
// to 5. An offset right at an insertion lands after the inserted text.
std::size_t offset_after(std::span<const ByteEdit> edits, std::size_t offset) {
  std::ptrdiff_t shift = 0;
  for (const ByteEdit& e : edits) {
    if (offset < e.begin) break;
    if (offset < e.end)
      return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e.begin) + shift);
    shift += static_cast<std::ptrdiff_t>(e.new_text.size()) -
             static_cast<std::ptrdiff_t>(e.end - e.begin);
  }
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + shift);
}

// The way back: with the same edit, offset 5 gives 4, while 2, 3 and 4 lie in the new text and
// give 2, or nothing when `strict`.
std::optional<std::size_t> offset_before(std::span<const ByteEdit> edits, std::size_t offset,
                                         bool strict) {
  std::ptrdiff_t shift = 0;
  for (const ByteEdit& e : edits) {
    // `e.begin` counts in the old text and `offset` in the new, so the shift of the earlier edits
    // is added before comparing.
    const auto begin_after = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e.begin) + shift);
    if (offset < begin_after) break;
    if (offset < begin_after + e.new_text.size()) {
      if (strict) return std::nullopt;
      return e.begin;
    }
    shift += static_cast<std::ptrdiff_t>(e.new_text.size()) -
             static_cast<std::ptrdiff_t>(e.end - e.begin);
  }
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) - shift);
}

}  // namespace talint
