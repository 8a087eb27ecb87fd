/*
 * Expands the input in one forward pass: plain bytes go straight to the result, and a repetition's
 * bytes go to append_copy once per copy. Each append follows a size test, so the result never
 * passes kMaxExpanded.
 */
#include "fuzz/expand.h"

#include <string_view>

namespace talint_fuzz {

namespace {

constexpr uint8_t kRepeat = 0x01;
constexpr uint8_t kRepeatNumbered = 0x02;

// The copy number `n` in letters, least significant last: 0 is "a", 26 is "ba".
void append_letters(std::string& out, std::size_t n) {
  // A 64-bit n has at most 14 digits in base 26, so 16 hold it.
  char digits[16];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  while (count > 0 && out.size() < kMaxExpanded) out.push_back(digits[--count]);
}

void append_copy(std::string& out, std::string_view part, bool numbered, std::size_t n) {
  for (char c : part) {
    if (out.size() >= kMaxExpanded) return;
    if (numbered && c == '#') {
      append_letters(out, n);
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

std::string expand(const uint8_t* data, std::size_t size) {
  std::string out;
  std::size_t at = 0;
  while (at < size && out.size() < kMaxExpanded) {
    uint8_t op = data[at];
    // With fewer than two bytes after it, a repeat byte is copied as itself; otherwise the count
    // and length below are in range.
    if ((op != kRepeat && op != kRepeatNumbered) || size - at < 3) {
      out.push_back(static_cast<char>(op));
      ++at;
      continue;
    }
    std::size_t count = repeat_count(data[at + 1]);
    std::size_t length = data[at + 2];
    at += 3;
    if (length > size - at) length = size - at;
    std::string_view part(reinterpret_cast<const char*>(data + at), length);
    at += length;
    // An empty part could otherwise loop 524,288 times and add nothing.
    if (part.empty()) continue;
    for (std::size_t n = 0; n < count && out.size() < kMaxExpanded; ++n) {
      append_copy(out, part, op == kRepeatNumbered, n);
    }
  }
  return out;
}

}  // namespace talint_fuzz
