// The two forms of diagnostic line; each writes one line and counts one error.
#pragma once

#include <string_view>

namespace talint {

struct Run;

// "Error <source> <line> : <message> (near <token text>)"
void report_syntax_error(Run& run, const char* message);

// "Error <source> <line> : " then `message` (one %s, ends in a line end) with `name`.
void report_error(Run& run, const char* message, std::string_view name);

}  // namespace talint
