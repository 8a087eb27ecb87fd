// What each byte can begin, and the classes the scanner's inner loops test.
#pragma once

#include <array>
#include <cstdint>

namespace talint {

// The first character of a token decides its kind.
enum CharKind : uint8_t {
  kOther,  // a single-character token
  kBlank,  // " " and tab
  kNewline,
  kNameStart,  // letter or "_"
  kDigit,
  kNul,         // a NUL byte in the source, or the buffer's end
  kWithEquals,  // "!" "#" "%" "&" "*" "+" "-" "=" "|": doubled with a following "="
  kAngle,       // "<" ">"
  kSlash,
  kDollar,
  kQuote,  // "\"" and "'"
};

// Bits of the classes that runs of characters are scanned by.
enum CharBit : uint8_t {
  kNameBit = 1,  // identifier character
  kDigitBit = 2,
};

struct CharTables {
  std::array<uint8_t, 256> kind{};
  std::array<uint8_t, 256> bits{};
};

constexpr CharTables make_char_tables() {
  CharTables t;
  auto both = [&](int c, uint8_t kind, uint8_t bits) {
    t.kind[c] = kind;
    t.bits[c] |= bits;
  };
  for (int c = 'A'; c <= 'Z'; ++c) both(c, kNameStart, kNameBit);
  for (int c = 'a'; c <= 'z'; ++c) both(c, kNameStart, kNameBit);
  both('_', kNameStart, kNameBit);
  for (int c = '0'; c <= '9'; ++c) both(c, kDigit, kNameBit | kDigitBit);
  t.kind[' '] = t.kind['\t'] = kBlank;
  t.kind['\n'] = kNewline;
  t.kind[0] = kNul;
  for (char c : {'!', '#', '%', '&', '*', '+', '-', '=', '|'})
    t.kind[static_cast<unsigned char>(c)] = kWithEquals;
  t.kind['<'] = t.kind['>'] = kAngle;
  t.kind['/'] = kSlash;
  t.kind['$'] = kDollar;
  t.kind['"'] = t.kind['\''] = kQuote;
  return t;
}

inline constexpr CharTables kCharTables = make_char_tables();

}  // namespace talint
