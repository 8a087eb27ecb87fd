// Buffered output for standard output and the listing. A sink writes to a
// stream or collects into memory; a failed write is remembered, never lost.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace talint {

struct TextSink {
  static constexpr std::size_t kFlushAt = 64 * 1024;

  std::FILE* file = nullptr;      // destination stream, or
  std::string* memory = nullptr;  // destination text
  bool discard = false;           // or nowhere: what is written is dropped
  std::string pending;            // bytes not yet handed to the stream
  int write_error = 0;            // errno of the first failed write, 0 if none
};

TextSink sink_to_file(std::FILE* file);
TextSink sink_to_memory(std::string& text);
TextSink sink_to_nothing();

void sink_flush_pending(TextSink& sink);

inline void sink_write(TextSink& sink, std::string_view text) {
  if (sink.memory) {
    sink.memory->append(text);
    return;
  }
  if (sink.discard) return;
  sink.pending.append(text);
  if (sink.pending.size() >= TextSink::kFlushAt) sink_flush_pending(sink);
}

inline void sink_put(TextSink& sink, char c) { sink_write(sink, std::string_view(&c, 1)); }

// The same for a text that may be large: one of kFlushAt bytes or more goes
// to the stream at once, after what is pending, rather than through
// `pending`.
void sink_write_block(TextSink& sink, std::string_view text);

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
