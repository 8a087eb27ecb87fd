// Buffered output for standard output and the listing. A sink writes to a
// stream or collects into memory; a failed write is remembered, never lost.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talint {

struct TextSink {
  static constexpr std::size_t kFlushAt = 64 * 1024;  // the size of the stream's buffer

  std::FILE* file = nullptr;      // destination stream, or
  std::string* memory = nullptr;  // destination text
  bool discard = false;           // or nowhere: what is written is dropped
  // Bytes not yet handed to the stream: from the buffer's start to `at`, and
  // room up to `end` (both null until the first write to the stream).
  std::unique_ptr<char[]> buffer;
  char* at = nullptr;
  char* end = nullptr;
  int write_error = 0;  // errno of the first failed write, 0 if none
};

TextSink sink_to_file(std::FILE* file);
TextSink sink_to_memory(std::string& text);
TextSink sink_to_nothing();

// Hands the bytes not yet written to the stream.
void sink_flush_pending(TextSink& sink);
// How many bytes are not yet handed to the stream.
inline std::size_t sink_pending_size(const TextSink& sink) {
  return static_cast<std::size_t>(sink.at - sink.buffer.get());
}

// A text that fills the buffer's room: what is pending goes to the stream
// first, and a text as large as the buffer goes straight after it.
void sink_write_past_room(TextSink& sink, std::string_view text);

inline void sink_write(TextSink& sink, std::string_view text) {
  if (sink.memory) {
    sink.memory->append(text);
    return;
  }
  if (sink.discard) return;
  if (text.size() >= static_cast<std::size_t>(sink.end - sink.at)) {
    return sink_write_past_room(sink, text);
  }
  std::memcpy(sink.at, text.data(), text.size());
  sink.at += text.size();
}

inline void sink_put(TextSink& sink, char c) { sink_write(sink, std::string_view(&c, 1)); }

void sink_printf(TextSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Hands everything to the stream and flushes it; false if any write failed.
bool sink_finish(TextSink& sink);

// Where a sink stands, so that what is written to it after can be taken back.
struct SinkMark {
  std::size_t memory_size = 0;
  long file_offset = 0;
};
// The mark, handing what is pending to the stream; nothing for a stream that
// cannot be positioned.
std::optional<SinkMark> sink_mark(TextSink& sink);
// Goes back to the mark to write again: what is pending is dropped, and what
// the stream has taken stays until it is written over, so the caller writes
// at least as much again, beginning with the same bytes. False if the
// stream could not be positioned.
bool sink_rewind(TextSink& sink, const SinkMark& mark);

}  // namespace talint
