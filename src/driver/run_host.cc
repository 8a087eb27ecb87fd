#include "src/driver/run_host.h"

#include <string_view>

#include "src/listing/listing.h"
#include "src/parser/parse_engine.h"
#include "src/symbols/actions.h"

namespace talint {

namespace {

// The engine's host for a run. It reads tokens with read_token, which leaves
// a token's text in place until a diagnostic shows it, and it tells the
// engine which rules have an action, so that the others cost no call.
struct RunHost {
  Run& run;
  int32_t token = 0;  // the last token read
};

int32_t scan_token(RunHost& host) { return host.token = read_token(host.run); }
int32_t token_value(const RunHost& host) { return host.run.scanner.token_value; }
void run_action(RunHost& host, int rule, const int32_t* rhs) { run_action(host.run, rule, rhs); }
bool has_action(const RunHost&, int rule) { return rule_has_action(rule); }
void report_syntax_error(RunHost& host, const char* message) {
  ScannerState& s = host.run.scanner;
  settle_token_text(s);
  const bool overflow = std::string_view(message) == "parser stack overflow";
  report_syntax_error(host.run.diagnostics, s.line_number, message, s.token_text,
                      {overflow ? RuleId::stack_overflow : RuleId::syntax},
                      host.token <= 0 ? "end of input" : std::string_view{});
}

}  // namespace

void run_action(Run& run, int rule, const int32_t* rhs) {
  const int64_t line = run.scanner.line_number;
  Declarations d{run.symbols, run.names, run.diagnostics, *run.files.listing,
                 run.diagnostics.records ? &run.suggestions : nullptr};
  Listing l{*run.files.listing, run.symbols, run.names, run.diagnostics};
  switch (rule) {
    case 2:
      end_constant_section(l);
      break;  // constant_section -> constant_declarations
    case 3:
      end_global_section(l);
      break;  // global_section -> global_declarations
    case 4:
      end_prototype_section(l);
      break;  // prototype_section -> prototype_declarations
    case 5:
      begin_main(l);
      break;  // function_section -> function_definitions
    case 8:
      declare_constant(d, rhs[1]);
      break;  // constant_declaration -> CONST IDENTIFIER expression ";"
    case 19:  // global_declarator -> IDENTIFIER
    case 20:
      declare_global(d, line, rhs[0]);
      break;  // global_declarator -> IDENTIFIER "[" expression "]"
    case 27:
      declare_prototype(d, line, rhs[2]);
      break;  // prototype_declaration -> PROTO type_name IDENTIFIER ":"
    case 30:  // function_definition -> function_head local_declarations ";" block
    case 31:
      end_function(l, line);
      break;  // function_definition -> function_head block
    case 32:  // function_head -> FUNC type_name IDENTIFIER parameter_part ":"
    case 33:
      define_function(d, line, rhs[2]);
      break;  // function_head -> FUNC type_name FUNCTION_NAME parameter_part ":"
    case 41:  // parameter -> IDENTIFIER
    case 42:
      declare_parameter(d, line, rhs[0]);
      break;  // parameter -> IDENTIFIER "[" expression "]"
    case 49:  // local_declarator -> IDENTIFIER
    case 50:
      declare_local_variable(d, line, rhs[0]);
      break;  // local_declarator -> IDENTIFIER "[" expression "]"
    case 122:
      use_function(run.symbols, rhs[0]);
      break;  // call -> FUNCTION_NAME arguments
    case 123:
      use_library(run.symbols, run.names, rhs[0]);
      break;  // call -> LIBRARY_NAME arguments
    case 129:
      use_variable(d, line, rhs[0]);
      break;  // location -> IDENTIFIER
    default:
      break;  // 55, 56: the engine resets error recovery itself
  }
}

int parse_program(Run& run) {
  RunHost host{run};
  return parse_program<RunHost>(host);
}

}  // namespace talint
