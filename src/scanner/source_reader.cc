#include "src/scanner/source_reader.h"

#include <cerrno>
#include <cstring>

namespace talint {

namespace {

constexpr unsigned char kEndOfText = 26;

void prepare(SourceReader& reader) {
  if (!reader.buffer) {
    // Not cleared: a fill writes the characters, and the slack after them.
    reader.buffer = std::make_unique_for_overwrite<unsigned char[]>(SourceReader::kChunk +
                                                                    SourceReader::kSlack);
  }
  reader.pos = reader.end = 0;
  reader.consumed = 0;
  std::memset(reader.buffer.get(), 0, SourceReader::kSlack);
  reader.finished = false;
  reader.read_error = 0;
}

// Reads raw bytes into the buffer; returns how many, 0 at the end.
std::size_t fill_raw(SourceReader& reader) {
  const std::size_t chunk =
      reader.chunk > 0 && reader.chunk < SourceReader::kChunk ? reader.chunk : SourceReader::kChunk;
  if (reader.file) {
    std::size_t n = std::fread(reader.buffer.get(), 1, chunk, reader.file);
    if (n == 0 && std::ferror(reader.file)) reader.read_error = errno ? errno : EIO;
    return n;
  }
  std::size_t n = reader.memory.size() < chunk ? reader.memory.size() : chunk;
  if (n > 0) std::memcpy(reader.buffer.get(), reader.memory.data(), n);
  reader.memory.remove_prefix(n);
  return n;
}

// Applies the text-stream rules to n raw bytes in place: stops at the first
// byte 26 and drops carriage returns. Returns how many characters are kept.
std::size_t filter(SourceReader& reader, std::size_t n) {
  unsigned char* data = reader.buffer.get();
  if (void* stop = std::memchr(data, kEndOfText, n)) {
    n = static_cast<std::size_t>(static_cast<unsigned char*>(stop) - data);
    reader.finished = true;
  }
  auto* cr = static_cast<unsigned char*>(std::memchr(data, '\r', n));
  if (!cr) return n;
  // Move each run between carriage returns down over the ones dropped so far.
  unsigned char* out = cr;
  unsigned char* from = cr + 1;
  unsigned char* limit = data + n;
  while (from < limit) {
    auto* next = static_cast<unsigned char*>(
        std::memchr(from, '\r', static_cast<std::size_t>(limit - from)));
    unsigned char* run_end = next ? next : limit;
    std::size_t length = static_cast<std::size_t>(run_end - from);
    std::memmove(out, from, length);
    out += length;
    from = run_end + 1;
  }
  return static_cast<std::size_t>(out - data);
}

}  // namespace

void open_source_file(SourceReader& reader, std::FILE* file) {
  prepare(reader);
  reader.file = file;
  reader.memory = {};
}

void open_source_memory(SourceReader& reader, std::string_view text) {
  prepare(reader);
  reader.file = nullptr;
  reader.memory = text;
}

bool refill(SourceReader& reader) {
  reader.consumed += reader.end;
  std::size_t kept = 0;
  while (kept == 0 && !reader.finished) {
    std::size_t n = fill_raw(reader);
    if (n == 0) {
      reader.finished = true;
      break;
    }
    kept = filter(reader, n);
  }
  reader.pos = 0;
  reader.end = kept;
  std::memset(reader.buffer.get() + kept, 0, SourceReader::kSlack);
  return kept > 0;
}

}  // namespace talint
