/*
 * Sends text to a stream, a string or nowhere, and keeps the first stream error for the caller to
 * find at the end. Only the stream path uses the buffer: sink_write fills it and turns to
 * sink_write_past_room when a text would leave no byte free. Pending bytes are lost unless flushed
 * before the sink goes, as sink_finish does.
 */
#include "src/ground/text_sink.h"

#include <cerrno>
#include <cstdarg>

namespace talint {

TextSink sink_to_file(std::FILE* file) {
  TextSink sink;
  sink.file = file;
  return sink;
}

TextSink sink_to_nothing() {
  TextSink sink;
  sink.discard = true;
  return sink;
}

TextSink sink_to_memory(std::string& text) {
  TextSink sink;
  sink.memory = &text;
  return sink;
}

namespace {

// Hands `size` bytes to the stream, unless a write has failed.
void write_to_stream(TextSink& sink, const char* text, std::size_t size) {
  if (!sink.file || sink.write_error != 0 || size == 0) return;
  errno = 0;
  // A short write may leave errno at 0; EIO then keeps the failure from reading as success.
  if (std::fwrite(text, 1, size, sink.file) != size) sink.write_error = errno ? errno : EIO;
}

}  // namespace

void sink_flush_pending(TextSink& sink) {
  write_to_stream(sink, sink.buffer.get(), sink_pending_size(sink));
  sink.at = sink.buffer.get();
}

void sink_write_past_room(TextSink& sink, std::string_view text) {
  // Before the first write `at` and `end` are both null, so even an empty text comes here.
  if (!sink.buffer) {
    sink.buffer = std::make_unique_for_overwrite<char[]>(TextSink::kFlushAt);
    sink.at = sink.buffer.get();
    sink.end = sink.at + TextSink::kFlushAt;
  }
  sink_flush_pending(sink);
  // 65,535 bytes still fit the emptied buffer and leave one free; 65,536 would fill it.
  if (text.size() >= TextSink::kFlushAt) return write_to_stream(sink, text.data(), text.size());
  std::memcpy(sink.at, text.data(), text.size());
  sink.at += text.size();
}

void sink_printf(TextSink& sink, const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up `args`; a result of 256 bytes or more is formatted again from the
  // copy.
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    sink_write(sink, std::string_view(small, static_cast<std::size_t>(n)));
  } else {
    std::string large(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    large.pop_back();
    sink_write(sink, large);
  }
  va_end(again);
}

bool sink_finish(TextSink& sink) {
  sink_flush_pending(sink);
  if (sink.file && sink.write_error == 0) {
    errno = 0;
    if (std::fflush(sink.file) != 0 || std::ferror(sink.file)) {
      sink.write_error = errno ? errno : EIO;
    }
  }
  return sink.write_error == 0;
}

std::optional<SinkMark> sink_mark(TextSink& sink) {
  if (sink.memory) return SinkMark{sink.memory->size(), 0};
  if (sink.discard) return SinkMark{};
  if (!sink.file) return std::nullopt;
  // Flushed first so that the stream's offset counts the pending bytes.
  sink_flush_pending(sink);
  const long offset = std::ftell(sink.file);
  if (offset < 0) return std::nullopt;
  return SinkMark{0, offset};
}

bool sink_rewind(TextSink& sink, const SinkMark& mark) {
  if (sink.memory) {
    sink.memory->resize(mark.memory_size);
    return true;
  }
  // sink_mark emptied the buffer, so what is pending came after the mark.
  sink.at = sink.buffer.get();
  if (sink.discard || !sink.file) return true;
  return std::fseek(sink.file, mark.file_offset, SEEK_SET) == 0;
}

}  // namespace talint
