#include "src/lsp/line_index.h"

#include <algorithm>

namespace talint::lsp {
namespace {

// The length in bytes of the well-formed UTF-8 character at `at`, which ends
// before `end`; 1 for a byte that begins none, so every byte is counted once.
std::size_t character_length(std::string_view text, std::size_t at, std::size_t end) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
  if (at + length > end) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Characters beyond the basic plane take two UTF-16 units.
int64_t utf16_units(std::size_t length) { return length == 4 ? 2 : 1; }

std::size_t checker_line_end(const DocumentText& doc, std::size_t line) {
  const std::vector<std::size_t>& starts = doc.lines.checker_line_starts;
  return line + 1 < starts.size() ? starts[line + 1] - 1 : doc.text.size();
}

}  // namespace

LineIndex index_lines(std::string_view text) {
  LineIndex index;
  std::size_t lsp_start = 0;
  bool ascii = true;
  index.checker_line_starts.push_back(0);
  index.checker_line_has_cr.push_back(false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (c == '\n') {
      index.checker_line_starts.push_back(i + 1);
      index.checker_line_has_cr.push_back(false);
    } else if (c == '\r') {
      index.checker_line_has_cr.back() = true;
    }
    if (c == '\n' || c == '\r') {
      index.lsp_lines.push_back({lsp_start, i, ascii});
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        index.checker_line_starts.push_back(i + 2);
        index.checker_line_has_cr.push_back(false);
        ++i;
      }
      lsp_start = i + 1;
      ascii = true;
    }
  }
  index.lsp_lines.push_back({lsp_start, text.size(), ascii});
  return index;
}

std::size_t offset_of(const DocumentText& doc, SourcePosition p) {
  const std::vector<std::size_t>& starts = doc.lines.checker_line_starts;
  if (p.line < 1) return 0;
  if (static_cast<uint64_t>(p.line) > starts.size()) return doc.text.size();
  const auto line = static_cast<std::size_t>(p.line - 1);
  const std::size_t start = starts[line];
  const std::size_t end = checker_line_end(doc, line);
  const uint64_t skip = p.column < 1 ? 0 : static_cast<uint64_t>(p.column - 1);
  if (!doc.lines.checker_line_has_cr[line]) return skip >= end - start ? end : start + skip;
  std::size_t at = start;
  for (uint64_t counted = 0; at < end; ++at) {
    if (doc.text[at] == '\r') continue;
    if (counted == skip) break;
    ++counted;
  }
  return at;
}

SourcePosition source_position_at(const DocumentText& doc, std::size_t offset) {
  const std::vector<std::size_t>& starts = doc.lines.checker_line_starts;
  offset = std::min(offset, doc.text.size());
  const auto line = static_cast<std::size_t>(
      std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1);
  int64_t column = 1 + static_cast<int64_t>(offset - starts[line]);
  if (doc.lines.checker_line_has_cr[line]) {
    column -= std::count(doc.text.begin() + static_cast<std::ptrdiff_t>(starts[line]),
                         doc.text.begin() + static_cast<std::ptrdiff_t>(offset), '\r');
  }
  return {static_cast<int64_t>(line) + 1, column};
}

LspPosition lsp_position_at(const DocumentText& doc, std::size_t offset, Round round) {
  const std::vector<LineIndex::LspLine>& lines = doc.lines.lsp_lines;
  offset = std::min(offset, doc.text.size());
  const auto found = std::upper_bound(
      lines.begin(), lines.end(), offset,
      [](std::size_t o, const LineIndex::LspLine& line) { return o < line.start; });
  const LineIndex::LspLine& line = *(found - 1);
  const auto line_number = static_cast<int64_t>(found - 1 - lines.begin());
  const std::size_t to = std::min(offset, line.end);  // between "\r" and "\n": the line's end
  if (doc.encoding == PositionEncoding::utf8 || line.ascii) {
    return {line_number, static_cast<int64_t>(to - line.start)};
  }
  int64_t units = 0;
  for (std::size_t at = line.start; at < to;) {
    const std::size_t length = character_length(doc.text, at, line.end);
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
  std::size_t at = line.start;
  for (uint64_t units = 0; at < line.end;) {
    const std::size_t length = character_length(doc.text, at, line.end);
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
  const std::size_t end = std::max(begin, offset_of(doc, r.end));
  return {lsp_position_at(doc, begin, Round::down), lsp_position_at(doc, end, Round::up)};
}

}  // namespace talint::lsp
