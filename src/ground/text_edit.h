// Applying a record's edits to the text it was checked from. Records place
// their edits as the checker counts positions (lines ended by "\n", columns in
// bytes with carriage returns taking none); the edits meet the raw text at
// byte offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/diagnostic_record.h"
#include "src/ground/source_range.h"

namespace talint {

// The offset of each line's first byte in the raw text; line 1 at 0.
struct LineStarts {
  std::vector<std::size_t> starts;
  // Whether the text may hold a carriage return, which takes no column:
  // without one, a column is an offset in its line.
  bool carriage_returns = true;
};

LineStarts index_line_starts(std::string_view text);

// The raw offset of `p`; a position past its line or past the text is taken
// as the nearest end.
std::size_t raw_offset(std::string_view text, const LineStarts& lines, SourcePosition p);

// The position of a raw offset as the checker counts it.
SourcePosition position_at(std::string_view text, const LineStarts& lines, std::size_t offset);

// An edit at raw offsets: bytes [begin, end) become `new_text`.
struct ByteEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string new_text;
};

inline bool operator==(const ByteEdit& a, const ByteEdit& b) {
  return a.begin == b.begin && a.end == b.end && a.new_text == b.new_text;
}

std::vector<ByteEdit> byte_edits(std::string_view text, const LineStarts& lines, const Fix& fix);

// Sorts the edits and drops exact repeats, as two records that ask for the same
// insertion give. False when two of them overlap (or insert at one place),
// which no order of applying them makes sense of.
bool settle_edits(std::vector<ByteEdit>& edits);

// The text with settled edits applied.
std::string apply_edits(std::string_view text, std::span<const ByteEdit> edits);

// Where an offset of the text before the edits stands after them; an offset
// inside a replaced part goes to the start of its replacement.
std::size_t offset_after(std::span<const ByteEdit> edits, std::size_t offset);

// Where an offset of the edited text stood before; inside an inserted part,
// at the start of what it replaced. None for such an offset when `strict`.
std::optional<std::size_t> offset_before(std::span<const ByteEdit> edits, std::size_t offset,
                                         bool strict);

}  // namespace talint
