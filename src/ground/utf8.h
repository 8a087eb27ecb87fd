// UTF-8 as the outputs that count characters read it: a byte that begins no
// well-formed character (overlong forms, surrogates and values past U+10FFFF
// included) stands for one character of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace talint {

// The bytes at an offset: a well-formed character, or else its maximal
// subpart, the longest start of a well-formed character there (at least one
// byte), which a reader that replaces bad bytes takes as one character.
struct Utf8Sequence {
  std::size_t length = 1;
  bool valid = true;
};

// An ASCII byte, and an offset at or past the end, are one valid byte.
Utf8Sequence utf8_sequence(std::string_view text, std::size_t at);

// The length of the well-formed UTF-8 character at `at`, or 0 when the byte
// there begins none.
inline std::size_t utf8_length(std::string_view text, std::size_t at) {
  const Utf8Sequence s = utf8_sequence(text, at);
  return s.valid ? s.length : 0;
}

}  // namespace talint
