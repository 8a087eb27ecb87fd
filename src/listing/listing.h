// The listing's sections, in source order, and its totals.
#pragma once

namespace talint {

struct Run;

// Section transitions, run at fixed points of the parse.
void begin_listing(Run& run);
void end_constant_section(Run& run);
void end_global_section(Run& run);
void end_prototype_section(Run& run);
void begin_main(Run& run);

// Usage lists of one function, when its body closes.
void end_function(Run& run);
// The main body's usage lists, the totals and the names never used or defined.
void write_totals(Run& run);

}  // namespace talint
