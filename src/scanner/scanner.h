// The token scanner: characters of the source in, one token per call out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/ground/diagnostics.h"
#include "src/ground/source_range.h"
#include "src/scanner/name_pool.h"
#include "src/scanner/source_reader.h"
#include "src/scanner/token.h"

namespace talint {

// Everything the scanner works on: the source it reads, the names it interns
// and classifies, where it reports an unclosed comment or literal, and the
// token it read last.
struct ScannerState {
  SourceReader source;
  NamePool* names = nullptr;
  Diagnostics* diagnostics = nullptr;

  std::string token_text;   // printable form of the last token (see settle_token_text)
  int32_t token_value = 0;  // name index, literal value or keyword code of the last token
  int64_t line_number = 1;  // 1 plus the newlines consumed so far

  // scan_token leaves the text of its token where it is and copies it into
  // token_text only when it is asked for: until the next read the characters
  // stay where they are. Most tokens' text is the buffer's bytes from
  // pending_start to the reader's position; any other is pending_size bytes
  // at pending_text (a constant table, or `formed`), and pending_start is
  // kNotInBuffer. No pending text when pending_start is kNotInBuffer and
  // pending_text is null.
  static constexpr std::size_t kNotInBuffer = SIZE_MAX;
  std::size_t pending_start = kNotInBuffer;
  const char* pending_text = nullptr;
  std::size_t pending_size = 0;
  char formed[24] = {};  // the text of a literal whose text is made, not read
  // A radix literal's text is made from its value when it is settled: until
  // then pending_text is `formed`, which holds only the literal's first
  // character, and pending_size is 0.
  uint16_t formed_value = 0;

  // The offset in the filtered text of the current line's first character,
  // kept only by a scan that tracks positions (a comment or literal over
  // several lines sets it either way).
  uint64_t line_start = 0;

  // Where the last token stands, kept only by a scan that tracks positions.
  SourcePosition token_begin;
  SourcePosition token_end;
};

inline SourceRange token_range(const ScannerState& s) { return {s.token_begin, s.token_end}; }

// A token as it was read, for a caller that keeps them all: the server keeps
// every token of a document, about one for every six bytes, so a token takes
// 16 bytes, its range one line long in 32-bit fields that hold a position
// past their reach at their largest (as a name's use does).
struct ScannedToken {
  int32_t value = 0;  // a name's index, a literal's value
  uint32_t line = 1;
  uint32_t column = 1;
  uint32_t code_held : 10 = 0;   // the code plus one: END_OF_INPUT .. the last named token
  uint32_t end_column : 22 = 1;  // just past its last byte, on its line

  int32_t code() const { return static_cast<int32_t>(code_held) - 1; }
  void set_code(int32_t c) { code_held = static_cast<uint32_t>(c + 1) & 0x3ffu; }
  SourceRange range() const { return {{line, column}, {line, static_cast<int64_t>(end_column)}}; }
  // A range that ends on a later line (a literal holding a line end) is
  // taken as empty at its start.
  void set_range(const SourceRange& r) {
    constexpr int64_t kMaxEnd = (int64_t{1} << 22) - 1;
    line = held_coordinate(r.begin.line, UINT32_MAX);
    column = held_coordinate(r.begin.column, UINT32_MAX);
    end_column = held_coordinate(r.end.line == r.begin.line ? r.end.column : column, kMaxEnd) &
                 static_cast<uint32_t>(kMaxEnd);
  }
};
static_assert(sizeof(ScannedToken) <= 16 && kLastToken + 1 <= 0x3ff);

inline ScannedToken scanned_token(int32_t code, int32_t value, const SourceRange& range) {
  ScannedToken t;
  t.set_code(code);
  t.value = value;
  t.set_range(range);
  return t;
}

// Sets token_end where the reader stands, just past the token read last.
// Inline: a ranged check calls it for every token.
inline void mark_token_end(ScannerState& s) {
  s.token_end = {s.line_number,
                 static_cast<int64_t>(s.source.consumed + s.source.pos - s.line_start) + 1};
}

// Reads the next token and returns its code; -1 at end of input, every time
// after. The token's text reaches token_text when settle_token_text is
// called, as a diagnostic that shows it does: until then it stays in place.
// With kTrackPositions, token_begin is set where the token begins: the
// classic run pays nothing for it.
template <bool kTrackPositions = false>
int32_t scan_token(ScannerState& s);
extern template int32_t scan_token<false>(ScannerState& s);
extern template int32_t scan_token<true>(ScannerState& s);

// Makes the pending text of a radix literal.
void form_hex_text(ScannerState& s);

// True when the NUMBER just read is a constant's name, not a literal.
inline bool number_is_a_name(const ScannerState& s) {
  const char first = s.pending_start != ScannerState::kNotInBuffer
                         ? static_cast<char>(s.source.buffer[s.pending_start])
                     : s.pending_text ? s.pending_text[0]
                                      : s.token_text[0];
  return first == '_' || ((first | 0x20) >= 'a' && (first | 0x20) <= 'z');
}

// The last token's text, where it stands until the next read, without
// copying it into token_text.
inline std::string_view pending_token_text(ScannerState& s) {
  if (s.pending_start != ScannerState::kNotInBuffer) {
    return {reinterpret_cast<const char*>(s.source.buffer.get()) + s.pending_start,
            s.source.pos - s.pending_start};
  }
  if (!s.pending_text) return s.token_text;
  if (s.pending_size == 0 && s.pending_text == s.formed) form_hex_text(s);
  return {s.pending_text, s.pending_size};
}

inline void settle_token_text(ScannerState& s) {
  if (s.pending_start != ScannerState::kNotInBuffer || s.pending_text) {
    s.token_text.assign(pending_token_text(s));
    s.pending_start = ScannerState::kNotInBuffer;
    s.pending_text = nullptr;
  }
}

}  // namespace talint
