// UTF-8 as the outputs that count characters read it: a byte that begins no
// well-formed character (overlong forms, surrogates and values past U+10FFFF
// included) stands for one character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talint {

// The length of the well-formed UTF-8 character at `at`, or 0 when the byte
// there begins none.
std::size_t utf8_length(std::string_view text, std::size_t at);

// Whether the character of `length` bytes at `at` (0 for a byte that begins
// none) is one a terminal would not show as itself: a control character
// (C0, DEL or C1) or a byte that is not UTF-8.
bool is_hidden_character(std::string_view text, std::size_t at, std::size_t length);

// The text with each hidden character's first byte shown as "<1b>"; tabs too.
std::string visible_text(std::string_view text);

}  // namespace talint
