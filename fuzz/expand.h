// A compact description of a large source, so that a fuzzer mutating a few
// hundred bytes reaches inputs of a mebibyte made of one construct repeated:
// deep nesting, long runs of comments or blank lines, long names, many
// declarations and many errors.
//
// Bytes are copied as they are, except two that start a repetition:
//   0x01 C L, then L bytes: those bytes, repeat_count(C) times;
//   0x02 C L, then L bytes: the same, with every '#' among them replaced in
//                           each copy by its number in letters (a, b, ..., z,
//                           ba, bb, ...), so that the copies declare distinct names.
// The bytes of a repetition are not themselves read for repetitions; 0x01 0 1 0x01
// is how a source holds the byte 0x01. A repetition cut short by the end of the
// input repeats what there is. The result is cut at kMaxExpanded bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talint_fuzz {

inline constexpr std::size_t kMaxExpanded = 1 << 20;

// 1 to 16 shifted left by 0 to 15: the low four bits of C set the power of
// two, the high four the factor, so one byte spans 1 to 524,288.
inline std::size_t repeat_count(uint8_t c) { return std::size_t{1u + (c >> 4)} << (c & 15); }

std::string expand(const uint8_t* data, std::size_t size);

}  // namespace talint_fuzz
