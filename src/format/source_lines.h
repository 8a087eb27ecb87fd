// A source's text as the scanner reads it (carriage returns dropped, nothing
// after a byte 26), split into lines so that a position finds its line at
// once, and counted in characters for outputs whose columns are not bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/source_range.h"
#include "src/ground/utf8.h"

namespace talint {

struct SourceLines {
  std::string_view raw;  // the text as given, when it needed no change
  std::string cleaned;   // else the text without carriage returns, or the lines kept
  bool uses_cleaned = false;
  std::vector<std::size_t> starts;  // offset of each line's first byte; line 1 at 0
  // When only some lines are kept: their numbers, ascending, one for each
  // start; `cleaned` holds them one after the other, each but the last with
  // its line end. Empty when every line is there.
  std::vector<int64_t> numbers;
};

SourceLines index_lines(std::string_view raw);

// Only the lines numbered in `wanted` (ascending, each once) of the source
// read from `file` to its end, as the scanner reads it: what an output that
// shows a few lines needs, without the whole text.
SourceLines keep_lines(std::FILE* file, const std::vector<int64_t>& wanted);

inline std::string_view text_of(const SourceLines& lines) {
  return lines.uses_cleaned ? std::string_view(lines.cleaned) : lines.raw;
}

// Line `line` (from 1) without its line end; empty past the last line.
std::string_view line_at(const SourceLines& lines, int64_t line);

// Which bytes begin a character: one bit per byte and the count before each
// 64-byte block, so counting the characters between two offsets takes a
// constant time. Empty for a text of ASCII bytes only.
struct CharacterIndex {
  std::vector<uint64_t> bits;
  std::vector<uint64_t> before;
};

CharacterIndex index_characters(std::string_view text);

// The column of `p` counted in characters instead of bytes; past the end of
// its line every byte counts as one.
int64_t character_column(const SourceLines& lines, const CharacterIndex& index, SourcePosition p);

}  // namespace talint
