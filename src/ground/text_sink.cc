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

void sink_flush_pending(TextSink& sink) {
  if (sink.pending.empty()) return;
  if (sink.file && sink.write_error == 0) {
    errno = 0;
    if (std::fwrite(sink.pending.data(), 1, sink.pending.size(), sink.file) !=
        sink.pending.size()) {
      sink.write_error = errno ? errno : EIO;
    }
  }
  sink.pending.clear();
}

void sink_write_block(TextSink& sink, std::string_view text) {
  if (!sink.file || text.size() < TextSink::kFlushAt) return sink_write(sink, text);
  sink_flush_pending(sink);
  if (sink.write_error != 0) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), sink.file) != text.size()) {
    sink.write_error = errno ? errno : EIO;
  }
}

void sink_printf(TextSink& sink, const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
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
  sink.pending.clear();
  if (sink.discard || !sink.file) return true;
  return std::fseek(sink.file, mark.file_offset, SEEK_SET) == 0;
}

}  // namespace talint
