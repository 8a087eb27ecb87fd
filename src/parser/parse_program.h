// The parse of one whole source, driving the scanner and the actions.
#pragma once

namespace talint {

struct Run;

// 0 when the source was accepted, 1 when the parse gave up after a syntax
// error, 2 when the parser stack overflowed.
int parse_program(Run& run);

}  // namespace talint
