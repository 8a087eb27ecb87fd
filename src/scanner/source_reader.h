// Buffered reading of the source as a text stream: carriage returns never reach
// the scanner, and a byte of code 26 ends the input. Both rules are applied
// once per buffer fill, so the scanner works on the buffer directly.
//
// Past the filtered characters the buffer always holds kSlack NUL bytes: the
// scanner's inner loops stop at the first NUL without a bounds test, and only
// then ask whether it stands at `end`, and the reads of 16 bytes (and 17, for a
// comment's closing pair) from any position up to `end` never leave the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace talint {

struct SourceReader {
  static constexpr std::size_t kChunk = 64 * 1024;
  static constexpr std::size_t kSlack = 32;

  std::FILE* file = nullptr;                // streamed input, or
  std::string_view memory;                  // the unread rest of an in-memory input
  std::unique_ptr<unsigned char[]> buffer;  // kChunk + kSlack bytes
  std::size_t chunk = kChunk;  // bytes read per fill; smaller only to test buffer edges
  std::size_t pos = 0;         // next character in buffer
  std::size_t end = 0;         // end of the filtered characters in buffer
  uint64_t consumed = 0;       // filtered characters before buffer[0]
  bool finished = false;       // nothing more to read: end, byte 26 or a read error
  int read_error = 0;          // errno of a failed read, 0 if none
};

void open_source_file(SourceReader& reader, std::FILE* file);
void open_source_memory(SourceReader& reader, std::string_view text);

// Replaces the buffer, all of whose characters have been consumed, with the
// next ones: pos becomes 0. False, with an empty buffer, once the input has ended.
bool refill(SourceReader& reader);

// The character at `pos` without consuming it, refilling the buffer (and so
// setting pos to 0) when pos has reached its end; -1 at end of input.
inline int peek_char(SourceReader& reader, std::size_t& pos) {
  if (pos < reader.end) return reader.buffer[pos];
  reader.pos = pos;
  pos = 0;
  return refill(reader) ? reader.buffer[0] : -1;
}

}  // namespace talint
