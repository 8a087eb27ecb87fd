// Where the lines of a text begin, lines ended by "\n" as the checker ends
// them: the one line index that the formats and the language server build
// on. Found with memchr, so a text of any size is indexed at the speed of
// the memory.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace talint {

// The offset of each line's first byte: line 0 at 0, one more after each
// "\n"; in the block of `reuse`, when given one.
std::vector<std::size_t> line_starts(std::string_view text, std::vector<std::size_t> reuse = {});

// The line (from 0) that holds `offset`; an offset past the text is in its last line.
std::size_t line_holding(const std::vector<std::size_t>& starts, std::size_t offset);

// The end of `line` (from 0): the offset of its "\n", or the text's size.
inline std::size_t line_end(const std::vector<std::size_t>& starts, std::size_t line,
                            std::size_t text_size) {
  return line + 1 < starts.size() ? starts[line + 1] - 1 : text_size;
}

}  // namespace talint
