#include "src/parser/parse_program.h"

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"
#include "src/parser/parse_engine.h"
#include "src/symbols/actions.h"

namespace talint {

namespace {

// The engine's host for a run. It reads tokens with read_token, which leaves
// a token's text in place until a diagnostic shows it.
struct RunHost {
  Run& run;
};

int32_t scan_token(RunHost& host) { return read_token(host.run); }
int32_t token_value(const RunHost& host) { return host.run.scanner.token_value; }
void run_action(RunHost& host, int rule, const int32_t* rhs) { run_action(host.run, rule, rhs); }
void report_syntax_error(RunHost& host, const char* message) {
  report_syntax_error(host.run, message);
}

}  // namespace

int parse_program(Run& run) {
  RunHost host{run};
  return parse_program<RunHost>(host);
}

}  // namespace talint
