// Positions in a document as the checker counts them and as the client does.
// The checker ends lines at "\n" only and gives carriage returns no column;
// the client ends them at "\n", "\r\n" or "\r" and counts characters in
// UTF-8 bytes or UTF-16 code units, as negotiated. Both meet at byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src/ground/source_range.h"

namespace talint::lsp {

enum class PositionEncoding : uint8_t { utf8, utf16 };

// Lines and characters from 0, as the client sends and reads them.
struct LspPosition {
  int64_t line = 0;
  int64_t character = 0;
};

struct LspRange {
  LspPosition start;
  LspPosition end;
};

struct LineIndex {
  struct LspLine {
    std::size_t start;  // offset of its first byte
    std::size_t end;    // offset of its line break, or of the text's end
    bool ascii;         // no byte of 128 or more: a byte is a UTF-16 unit
  };
  // A count from the start of a line up to an offset in it, kept every few
  // bytes where a column cannot be computed from the offset alone, so that a
  // conversion never walks a long line from its start.
  struct Mark {
    std::size_t offset;
    int64_t count;
  };
  std::vector<LspLine> lsp_lines;
  std::vector<std::size_t> checker_line_starts;
  std::vector<bool> checker_line_has_cr;  // a carriage return stands in the line
  std::vector<Mark> column_marks;         // bytes but carriage returns, in lines that have one
  std::vector<Mark> unit_marks;           // UTF-16 units, at characters' starts, in lines not ASCII
};

// Indexes the text in the blocks of `reuse`, a text's index until now.
LineIndex index_lines(std::string_view text, LineIndex reuse = {});

// A document's text with its index, read in the session's encoding.
struct DocumentText {
  std::string_view text;
  const LineIndex& lines;
  PositionEncoding encoding;
};

// How a client position inside a character is taken: a range's start keeps
// the whole character by rounding down, its end by rounding up.
enum class Round : uint8_t { down, up };

// Positions outside the text are taken as its nearest end.
std::size_t offset_of(const DocumentText& doc, SourcePosition p);
std::size_t offset_of(const DocumentText& doc, LspPosition p);
SourcePosition source_position_at(const DocumentText& doc, std::size_t offset);
LspPosition lsp_position_at(const DocumentText& doc, std::size_t offset, Round round);

SourcePosition to_source(const DocumentText& doc, LspPosition p);

// A client line's start in a text that has no index, so that a run of
// ranged changes costs a walk from the last one's line, not an index each.
struct LineCursor {
  int64_t line = 0;
  std::size_t start = 0;
};

// The offset of `p` in `text`, found by walking from the cursor (or from
// the start when `p` lies before it), which is left at `p`'s line. Nothing
// when the text has no such line. A character past the line's end is its end.
std::optional<std::size_t> walk_to(std::string_view text, LspPosition p, PositionEncoding encoding,
                                   LineCursor& cursor);
// A range whose end lies before its start becomes empty at its start.
LspRange to_lsp(const DocumentText& doc, const SourceRange& r);

}  // namespace talint::lsp
