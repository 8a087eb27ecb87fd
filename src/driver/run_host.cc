#include "src/driver/run_host.h"

#include <string_view>

#include "src/listing/listing.h"
#include "src/parser/parse_engine.h"
#include "src/scanner/token.h"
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
void run_action(RunHost& host, int rule, const int32_t* rhs) {
  run_action(host.run, rule, rhs, nullptr);
}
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

namespace {

// The text of a type keyword's token code, as a type_name's value carries it.
std::string_view type_text(int32_t token) {
  switch (token) {
    case CHAR:
      return "char";
    case INT:
      return "int";
    case PNT:
      return "pnt";
    default:
      return {};
  }
}

}  // namespace

void run_action(Run& run, int rule, const int32_t* rhs, const SourceRange* ranges) {
  const int64_t line = run.scanner.line_number;
  Declarations d{run.symbols,
                 run.names,
                 run.diagnostics,
                 *run.files.listing,
                 run.diagnostics.records ? &run.suggestions : nullptr,
                 run.cross_reference};
  Listing l{*run.files.listing, run.symbols, run.names, run.diagnostics, run.cross_reference};
  // The range of $k, or of the whole rule for k = 0; unknown when ranges are not kept.
  auto at = [&](int k) -> SourceRange {
    if (!ranges) return {};
    if (k > 0) return ranges[k - 1];
    return {ranges[0].begin, ranges[grammar_rules[rule].length - 1].end};
  };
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
    case 5:   // function_section -> function_definitions
      open_main_body(d, run.lookahead_range);
      begin_main(l);
      break;
    case 8:
      declare_constant(d, rhs[1], at(2));
      break;  // constant_declaration -> CONST IDENTIFIER expression ";"
    case 19:
      declare_global(d, line, rhs[0], at(1), false);
      break;  // global_declarator -> IDENTIFIER
    case 20:
      declare_global(d, line, rhs[0], at(1), true);
      break;  // global_declarator -> IDENTIFIER "[" expression "]"
    case 27:  // prototype_declaration -> PROTO type_name IDENTIFIER ":"
      declare_prototype(d, line, rhs[2], at(3));
      set_declared_type(d, type_text(rhs[1]));
      break;
    case 30:  // function_definition -> function_head local_declarations ";" block
    case 31:  // function_definition -> function_head block
      close_function(d, at(0));
      end_function(l, line);
      break;
    case 32:  // function_head -> FUNC type_name IDENTIFIER parameter_part ":"
    case 33:  // function_head -> FUNC type_name FUNCTION_NAME parameter_part ":"
      define_function(d, line, rhs[2], at(3));
      set_declared_type(d, type_text(rhs[1]));
      break;
    case 41:
      declare_parameter(d, line, rhs[0], at(1), false);
      break;  // parameter -> IDENTIFIER
    case 42:
      declare_parameter(d, line, rhs[0], at(1), true);
      break;  // parameter -> IDENTIFIER "[" expression "]"
    case 49:
      declare_local_variable(d, line, rhs[0], at(1), false);
      break;  // local_declarator -> IDENTIFIER
    case 50:
      declare_local_variable(d, line, rhs[0], at(1), true);
      break;  // local_declarator -> IDENTIFIER "[" expression "]"
    case 122:
      use_function(d, rhs[0], at(1));
      break;  // call -> FUNCTION_NAME arguments
    case 123:
      use_library(d, rhs[0], at(1));
      break;  // call -> LIBRARY_NAME arguments
    case 129:
      use_variable(d, line, rhs[0], at(1));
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
