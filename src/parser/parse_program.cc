#include "src/parser/parse_program.h"

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"
#include "src/parser/parse_engine.h"
#include "src/symbols/actions.h"

namespace talint {

// The run is the engine's host; scan_token, run_action and
// report_syntax_error are found beside it.
inline int32_t token_value(const Run& run) { return run.scanner.token_value; }

int parse_program(Run& run) { return parse_program<Run>(run); }

}  // namespace talint
