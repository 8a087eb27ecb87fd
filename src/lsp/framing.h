// Messages on a byte stream, each a header block ("Content-Length: N", other
// fields allowed, lines ended by "\r\n", a blank line) and N bytes of body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talint::lsp {

// What a client may send at most: a longer header block or body is skipped,
// so that neither is buffered or waited for without end.
inline constexpr std::size_t kMaxHeaderBlock = std::size_t{64} << 10;
inline constexpr uint64_t kMaxBody = uint64_t{256} << 20;

struct FrameReader {
  std::string buffer;
  std::size_t start = 0;    // the first byte not yet taken
  std::size_t scanned = 0;  // bytes from `start` known to hold no header end
  bool have_header = false;
  uint64_t body_length = 0;  // of the message whose header was taken
  bool skipping = false;     // dropping bytes up to the next "Content-Length"
};

enum class FrameStatus : uint8_t { message, need_more, bad_header };

struct Frame {
  FrameStatus status = FrameStatus::need_more;
  std::string_view body;  // valid until the next call of feed
  std::string problem;    // what was wrong with a bad header
};

void feed(FrameReader& reader, std::string_view bytes);

// The next message, or need_more. A bad header is skipped, up to a later
// "Content-Length:" in it, which may begin the next message. A header block
// or a body over its bound is skipped up to the next "Content-Length"
// after it, wherever that comes, holding only the bytes that may begin it.
Frame next_frame(FrameReader& reader);

// True when bytes of an unfinished message wait for more.
bool inside_message(const FrameReader& reader);

std::string frame(std::string_view body);

}  // namespace talint::lsp
