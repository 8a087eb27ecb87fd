// Properties every whole check must have, whatever its input; a broken one
// traps, so that the fuzzer keeps the input.
#pragma once

#include <string_view>

namespace talint_fuzz {

// Prints the property and aborts when `holds` is false.
void require(bool holds, const char* property);

// Checks `text` as the source "fuzz.src" twice, once read in the usual
// buffers and once a few bytes at a time, and traps on a broken property.
void check_whole_run(std::string_view text);

}  // namespace talint_fuzz
