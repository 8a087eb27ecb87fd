// How many columns a character takes on a terminal: two for the wide ones
// (CJK ideographs, kana, Hangul, fullwidth forms, emoji), one for the rest.
#pragma once

#include <cstddef>
#include <string_view>

namespace talint {

// The columns of the well-formed UTF-8 character of `length` bytes at `at`.
int display_width(std::string_view text, std::size_t at, std::size_t length);

}  // namespace talint
