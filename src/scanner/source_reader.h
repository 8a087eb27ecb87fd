// Buffered reading of the source as a text stream: carriage returns never reach
// the scanner, and a byte of code 26 ends the input. Both rules are applied
// once per buffer fill, so reading a character is an index and a compare.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace talint {

struct SourceReader {
  static constexpr std::size_t kChunk = 64 * 1024;

  std::FILE* file = nullptr;     // streamed input, or
  std::string_view memory;       // the unread rest of an in-memory input
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t pos = 0;           // next character in buffer
  std::size_t end = 0;           // end of the filtered characters in buffer
  bool finished = false;         // nothing more to read: end, byte 26 or a read error
  int read_error = 0;            // errno of a failed read, 0 if none
};

void open_source_file(SourceReader& reader, std::FILE* file);
void open_source_memory(SourceReader& reader, std::string_view text);

// Slow path of read_char: fills the buffer; -1 once the input has ended.
int refill_and_read(SourceReader& reader);

// The next character 0..255, or -1 at end of input (again on every later call).
inline int read_char(SourceReader& reader) {
  if (reader.pos < reader.end) return reader.buffer[reader.pos++];
  return refill_and_read(reader);
}

// Pushes back the character just read; pushing back -1 leaves the input at its end.
inline void unread_char(SourceReader& reader, int c) {
  if (c >= 0 && reader.pos > 0) reader.buffer[--reader.pos] = static_cast<unsigned char>(c);
}

}  // namespace talint
