// The token scanner: characters of the source in, one token per call out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/ground/diagnostics.h"
#include "src/ground/source_range.h"
#include "src/scanner/name_pool.h"
#include "src/scanner/source_reader.h"

namespace talint {

// Everything the scanner works on: the source it reads, the names it interns
// and classifies, where it reports an unclosed comment or literal, and the
// token it read last.
struct ScannerState {
  SourceReader source;
  NamePool* names = nullptr;
  Diagnostics* diagnostics = nullptr;

  std::string token_text;   // printable form of the last token (see settle_token_text)
  int32_t token_value = 0;  // name index or literal value of the last such token
  int64_t line_number = 1;  // 1 plus the newlines consumed so far

  // scan_token leaves the text of its token here and copies it into
  // token_text only when it is asked for: until the next read the characters
  // stay where they are (in the source buffer, a constant table, or `formed`).
  // No pending text when pending_text is null.
  const char* pending_text = nullptr;
  std::size_t pending_size = 0;
  char formed[24] = {};  // the text of a literal whose text is made, not read
  // A radix literal's text is made from its value when it is settled: until
  // then pending_text is `formed`, which holds only the literal's first
  // character, and pending_size is 0.
  uint16_t formed_value = 0;

  uint64_t line_start = 0;  // offset in the filtered text of the current line's first character

  // Where the last token stands, kept only by a scan that tracks positions.
  SourcePosition token_begin;
  SourcePosition token_end;
};

inline SourceRange token_range(const ScannerState& s) { return {s.token_begin, s.token_end}; }

// A token as it was read, for a caller that keeps them all.
struct ScannedToken {
  int32_t code = 0;
  int32_t value = 0;  // a name's index, a literal's value
  SourceRange range;
};

// Sets token_end where the reader stands, just past the token read last.
void mark_token_end(ScannerState& s);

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
  const char first = s.pending_text ? s.pending_text[0] : s.token_text[0];
  return first == '_' || ((first | 0x20) >= 'a' && (first | 0x20) <= 'z');
}

inline void settle_token_text(ScannerState& s) {
  if (s.pending_text) {
    if (s.pending_size == 0 && s.pending_text == s.formed) form_hex_text(s);
    s.token_text.assign(s.pending_text, s.pending_size);
    s.pending_text = nullptr;
  }
}

}  // namespace talint
