// UTF-8 as the outputs that count characters read it: a byte that begins no
// well-formed character (overlong forms, surrogates and values past U+10FFFF
// included) stands for one character of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace talint {

// The length of the well-formed UTF-8 character at `at`, or 0 when the byte
// there begins none.
std::size_t utf8_length(std::string_view text, std::size_t at);

}  // namespace talint
