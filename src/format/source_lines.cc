/*
 * Finds a source's lines by byte offset and turns byte columns into character columns. index_lines
 * takes a whole text, keep_lines reads a file and holds only chosen lines; both fill a
 * SourceLines, which line_at and character_column search through slot_of. A CharacterIndex must be
 * built from text_of the same SourceLines, since its bits stand for offsets in that text. While
 * uses_cleaned is false the text is a view, so the caller's bytes must outlive the result.
 */
#include "src/format/source_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "src/ground/line_starts.h"
#include "src/ground/utf8.h"

namespace talint {

SourceLines index_lines(std::string_view raw) {
  SourceLines lines;
  if (const void* end = std::memchr(raw.data(), 26, raw.size())) {
    raw = raw.substr(0, static_cast<const char*>(end) - raw.data());
  }
  lines.raw = raw;
  if (raw.find('\r') != std::string_view::npos) {
    lines.cleaned.reserve(raw.size());
    for (char c : raw) {
      if (c != '\r') lines.cleaned.push_back(c);
    }
    lines.uses_cleaned = true;
  }
  // Offsets must fit the text line_at cuts from, so this waits until `cleaned` and its flag are
  // set.
  lines.starts = line_starts(text_of(lines));
  return lines;
}

namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// Where line `line` stands in `starts`, or kNoLine.
std::size_t slot_of(const SourceLines& lines, int64_t line) {
  if (line < 1) return kNoLine;
  if (lines.numbers.empty()) {
    return static_cast<std::size_t>(line) > lines.starts.size()
               ? kNoLine
               : static_cast<std::size_t>(line) - 1;
  }
  const auto found = std::lower_bound(lines.numbers.begin(), lines.numbers.end(), line);
  if (found == lines.numbers.end() || *found != line) return kNoLine;
  return static_cast<std::size_t>(found - lines.numbers.begin());
}

}  // namespace

SourceLines keep_lines(std::FILE* file, const std::vector<int64_t>& wanted) {
  SourceLines lines;
  lines.uses_cleaned = true;
  std::size_t next = 0;  // the next wanted line
  int64_t line = 1;
  bool keeping = false;
  const auto begin_line = [&] {
    while (next < wanted.size() && wanted[next] < line) ++next;
    keeping = next < wanted.size() && wanted[next] == line;
    if (!keeping) return;
    if (!lines.starts.empty()) lines.cleaned.push_back('\n');
    lines.starts.push_back(lines.cleaned.size());
    lines.numbers.push_back(line);
  };
  begin_line();
  char block[64 * 1024];
  std::size_t got = 0;
  while (next < wanted.size() && (got = std::fread(block, 1, sizeof block, file)) > 0) {
    for (std::size_t at = 0; at < got && next < wanted.size(); ++at) {
      const char c = block[at];
      if (c == 26) return lines;  // nothing after it counts
      if (c == '\r') continue;
      if (c == '\n') {
        ++line;
        begin_line();
      } else if (keeping) {
        lines.cleaned.push_back(c);
      }
    }
  }
  return lines;
}

std::string_view line_at(const SourceLines& lines, int64_t line) {
  const std::size_t at = slot_of(lines, line);
  if (at == kNoLine) return {};
  const std::string_view text = text_of(lines);
  const std::size_t begin = lines.starts[at];
  return text.substr(begin, line_end(lines.starts, at, text.size()) - begin);
}

CharacterIndex index_characters(std::string_view text) {
  CharacterIndex index;
  if (std::none_of(text.begin(), text.end(), [](char c) { return c & 0x80; })) return index;
  // The extra word lets the offset just past the text be looked up: 64 bytes take two words, and
  // offset 64 reads the second.
  const std::size_t words = text.size() / 64 + 1;
  index.bits.assign(words, 0);
  index.before.assign(words, 0);
  for (std::size_t at = 0; at < text.size();) {
    index.bits[at / 64] |= uint64_t{1} << (at % 64);
    // A malformed byte has length 0; counting it as one character also keeps the loop moving.
    at += std::max<std::size_t>(utf8_length(text, at), 1);
  }
  for (std::size_t w = 1; w < words; ++w) {
    index.before[w] = index.before[w - 1] + std::popcount(index.bits[w - 1]);
  }
  return index;
}

namespace {

// Characters that begin before `offset`.
uint64_t characters_before(const CharacterIndex& index, std::size_t offset) {
  // For offset 70 the mask is 63, which adds the characters beginning in bytes 64 to 69 to
  // before[1].
  const uint64_t below = (uint64_t{1} << (offset % 64)) - 1;
  return index.before[offset / 64] + std::popcount(index.bits[offset / 64] & below);
}

}  // namespace

int64_t character_column(const SourceLines& lines, const CharacterIndex& index, SourcePosition p) {
  const std::size_t at = slot_of(lines, p.line);
  if (index.bits.empty() || at == kNoLine) return p.column;
  const std::size_t line_start = lines.starts[at];
  const int64_t line_length = static_cast<int64_t>(line_at(lines, p.line).size());
  // Only bytes inside the line are counted as characters. In a 3-byte line of a 2-byte character
  // and an x, column 6 gives inside 3 and counted 2, so 1 + 2 + 2 = 5.
  const int64_t inside = std::clamp<int64_t>(p.column - 1, 0, line_length);
  const uint64_t counted = characters_before(index, line_start + static_cast<std::size_t>(inside)) -
                           characters_before(index, line_start);
  return 1 + static_cast<int64_t>(counted) + (p.column - 1 - inside);
}

}  // namespace talint
