#include "src/format/json_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "src/ground/escaped_text.h"
#include "src/ground/utf8.h"

namespace talint {

namespace {

// The bytes a run of plain text stops at: those escaped and those that begin
// a character of more than one byte.
constexpr std::array<bool, 256> kStops = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 256; ++c) stops[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
  return stops;
}();

// Writes the escape of `c`, a byte below 0x20, '"' or '\\', at `to`; where
// it ends.
char* write_escape(char* to, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  char shown = 0;
  switch (c) {
    case '\b':
      shown = 'b';
      break;
    case '\t':
      shown = 't';
      break;
    case '\n':
      shown = 'n';
      break;
    case '\f':
      shown = 'f';
      break;
    case '\r':
      shown = 'r';
      break;
    case '"':
      shown = '"';
      break;
    case '\\':
      shown = '\\';
      break;
    default:
      break;
  }
  *to++ = '\\';
  if (shown != 0) {
    *to++ = shown;
    return to;
  }
  std::memcpy(to, "u00", 3);
  to[3] = kHex[c >> 4];
  to[4] = kHex[c & 15];
  return to + 5;
}

}  // namespace

// True when one of the eight bytes of `w` is a stop: each test sets a
// byte's high bit where it holds.
bool any_stop(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  const auto zero_in = [&](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return ((w | ((w - 0x20 * kOnes) & ~w)) & kHigh) != 0 || zero_in(w ^ ('"' * kOnes)) != 0 ||
         zero_in(w ^ ('\\' * kOnes)) != 0;
}

void JsonText::string(std::string_view text) {
  raw("\"");
  std::size_t from = 0;  // text before this is written
  for (std::size_t at = 0; at < text.size();) {
    // Plain text eight bytes at a time.
    uint64_t w;
    if (at + 8 <= text.size() && (std::memcpy(&w, text.data() + at, 8), !any_stop(w))) {
      at += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[at]);
    if (!kStops[c]) {
      ++at;
      continue;
    }
    if (c >= 0x80) {
      // A bad sequence's maximal subpart becomes one U+FFFD.
      const Utf8Sequence sequence = utf8_sequence(text, at);
      if (sequence.valid) {
        at += sequence.length;
        continue;
      }
      raw(text.substr(from, at - from));
      raw("\xEF\xBF\xBD");
      at += sequence.length;
    } else {
      raw(text.substr(from, at - from));
      room(6);
      at_ = write_escape(at_, c);
      ++at;
    }
    from = at;
  }
  raw(text.substr(from));
  raw("\"");
}

void JsonText::shown_string(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return string(escape_controls_and_invalid(text));
  }
  string(text);  // which escape_controls_and_invalid leaves as it is
}

void JsonText::grow(std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(at_ - buffer_.data());
  buffer_.resize(std::max({buffer_.size() * 2, used + n, std::size_t{4096}}));
  at_ = buffer_.data() + used;
  end_ = buffer_.data() + buffer_.size();
}

void append_json_string(std::string& out, std::string_view text) {
  std::string buffer;
  JsonText j(buffer, 0);
  j.string(text);
  out.append(j.text());
}

}  // namespace talint
