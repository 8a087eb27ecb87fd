/*
 * Rewrites text so that control characters, and on request bytes that are not well-formed UTF-8,
 * appear as visible hex in angle brackets. Both public escape functions run one scan, which asks
 * control_length first and utf8_length second, and copies the stretches between escapes in one
 * piece.
 */
#include "src/ground/escaped_text.h"

#include "src/ground/utf8.h"

namespace talint {

namespace {

void append_escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '<';
  out += kHex[c >> 4];
  out += kHex[c & 15];
  out += '>';
}

std::string escape(std::string_view text, bool invalid_too) {
  std::string out;
  std::size_t copied = 0;  // text before this is in `out` already
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      ++at;
      continue;
    }
    std::size_t escaped = control_length(text, at);
    std::size_t length = escaped;
    if (escaped == 0) {
      length = utf8_length(text, at);
      // A well-formed character is stepped over whole, so its continuation bytes are not tested by
      // themselves. A byte that begins none moves the scan on by one.
      if (length == 0) {
        length = 1;
        if (invalid_too) escaped = 1;
      }
    }
    if (escaped > 0) {
      out.append(text.substr(copied, at - copied));
      for (std::size_t i = 0; i < escaped; ++i) {
        append_escape(out, static_cast<unsigned char>(text[at + i]));
      }
      copied = at + escaped;
    }
    at += length;
  }
  // An escape sets `copied` to at least 1, so 0 means nothing was escaped.
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::size_t control_length(std::string_view text, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x20 || c == 0x7F) return 1;
  // U+0080 to U+009F are control characters too.
  if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0 &&
      static_cast<unsigned char>(text[at + 1]) >= 0x80) {
    return 2;
  }
  return 0;
}

std::string escape_controls(std::string_view text) { return escape(text, false); }

std::string escape_controls_and_invalid(std::string_view text) { return escape(text, true); }

}  // namespace talint
