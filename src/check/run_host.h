// The parse of one whole source: the engine driving the scanner, and each
// reduction routed to its declaration check or listing transition.
#pragma once

#include <cstdint>

#include "src/check/run.h"
#include "src/listing/listing.h"
#include "src/parser/grammar.h"
#include "src/symbols/actions.h"

namespace talint {

// What the checks and the listing work on, as deep as the run goes: the one
// place that turns the depth into what they keep.
CheckContext context_of(Run& run);
Listing listing_of(Run& run);

// Runs the action that the rule list names for `rule`, if any; rhs[k-1] is
// the value of the k-th right-hand symbol.
// `ranges[k-1]` is where the k-th symbol stands; null when ranges are not kept.
void run_action(Run& run, int rule, const int32_t* rhs, const SourceRange* ranges);

// What a parse without the guidance returns when it met what needs it.
inline constexpr int kParseWantsGuidance = 3;

// Parses with the host of the run's depth: the classic one scans without
// positions and keeps no ranges. 0 when the source was accepted, 1 when the
// parse gave up after a syntax error, 2 when the parser stack overflowed.
// At the diagnostics depth without `guided`, the guidance follows nothing,
// and at the first syntax error or variable not defined, which its hints
// would have needed, the parse stops and returns kParseWantsGuidance: the
// run is then of no use, and the check is made again with it.
int parse_program(Run& run, bool guided = true);

}  // namespace talint
