// Text from outside (file names, token texts) shown so that it cannot act on
// what reads the output: a control character would end a line or drive a
// terminal, so each of its bytes is shown as "<1b>", as the pretty output
// shows a source's own control characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talint {

// The bytes of the control character at `at` (C0, DEL, or C1 written in
// UTF-8), 0 when there is none.
std::size_t control_length(std::string_view text, std::size_t at);

// Each byte of a control character as "<1b>"; every other byte as it is. A
// text without control characters comes back unchanged.
std::string escape_controls(std::string_view text);

// As escape_controls, and also each byte that begins no well-formed UTF-8
// character: the result is always UTF-8.
std::string escape_controls_and_invalid(std::string_view text);

}  // namespace talint
