// Where a piece of the source stands: lines from 1, columns from 1 as one
// plus the byte offset in the line (a tab is one column). Carriage returns
// never reach the scanner, so they take no column.
#pragma once

#include <cstdint>

namespace talint {

struct SourcePosition {
  int64_t line = 1;
  int64_t column = 1;
};

// `end` is the position just past the last byte of the range.
struct SourceRange {
  SourcePosition begin;
  SourcePosition end;
};

inline bool operator==(const SourcePosition& a, const SourcePosition& b) {
  return a.line == b.line && a.column == b.column;
}
inline bool operator<(const SourcePosition& a, const SourcePosition& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}
inline bool operator==(const SourceRange& a, const SourceRange& b) {
  return a.begin == b.begin && a.end == b.end;
}

// A line or column held in 32 bits or fewer for a record kept in bulk: from
// 1 up to `most`, a value past it taken as `most`.
inline uint32_t held_coordinate(int64_t v, int64_t most) {
  return static_cast<uint32_t>(v < 1 ? 1 : v > most ? most : v);
}

// True when `p` lies in the range, its end included (a cursor just after a
// name still stands on it).
inline bool touches(const SourceRange& r, const SourcePosition& p) {
  return !(p < r.begin) && !(r.end < p);
}

}  // namespace talint
