#include "src/scanner/source_reader.h"

#include <cerrno>
#include <cstring>

namespace talint {

namespace {

constexpr unsigned char kEndOfText = 26;

void prepare(SourceReader& reader) {
  if (!reader.buffer) reader.buffer = std::make_unique<unsigned char[]>(SourceReader::kChunk);
  reader.pos = reader.end = 0;
  reader.finished = false;
  reader.read_error = 0;
}

// Reads raw bytes into the buffer; returns how many, 0 at the end.
std::size_t fill_raw(SourceReader& reader) {
  if (reader.file) {
    std::size_t n = std::fread(reader.buffer.get(), 1, SourceReader::kChunk, reader.file);
    if (n == 0 && std::ferror(reader.file)) reader.read_error = errno ? errno : EIO;
    return n;
  }
  std::size_t n = reader.memory.size() < SourceReader::kChunk ? reader.memory.size()
                                                               : SourceReader::kChunk;
  std::memcpy(reader.buffer.get(), reader.memory.data(), n);
  reader.memory.remove_prefix(n);
  return n;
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

int refill_and_read(SourceReader& reader) {
  while (!reader.finished) {
    std::size_t n = fill_raw(reader);
    if (n == 0) {
      reader.finished = true;
      break;
    }
    // Drop carriage returns and stop at the first byte 26, compacting in place.
    unsigned char* data = reader.buffer.get();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char c = data[i];
      if (c == '\r') continue;
      if (c == kEndOfText) {
        reader.finished = true;
        break;
      }
      data[kept++] = c;
    }
    reader.pos = 0;
    reader.end = kept;
    if (kept > 0) return data[reader.pos++];
  }
  reader.pos = reader.end = 0;
  return -1;
}

}  // namespace talint
