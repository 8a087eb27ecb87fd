#include "src/check/run_host.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "src/listing/listing.h"
#include "src/parser/expected_tokens.h"
#include "src/parser/parse_engine.h"
#include "src/scanner/token.h"
#include "src/symbols/actions.h"

namespace talint {

namespace {

// The engine's host for a classic run. It reads tokens with scan_token,
// which leaves a token's text in place until a diagnostic shows it.
struct ClassicHost {
  // The scanner on its own, so that a read costs no step from the run to it,
  // and no token kept, which only a record shows: with both, 1.3% fewer
  // instructions per source byte on a 2 MB program.
  ScannerState& scanner;
  Run& run;
  // What the actions work on, made once for the whole parse.
  CheckContext context;
  Listing listing;
};

// `kClassic` for a classic run's dispatch, which leaves out what only the
// cross-reference keeps.
// A RangedParseSlot also says where each symbol stands.
template <bool kClassic = false, class Slot>
[[gnu::always_inline]] inline void dispatch(Run& run, CheckContext& d, Listing& l, int rule,
                                            const Slot* rhs);

[[gnu::noinline]] void dispatch_out_of_line(ClassicHost& host, int rule, const ParseSlot* rhs) {
  dispatch<true>(host.run, host.context, host.listing, rule, rhs);
}

// The syntax error at the token read last, with what the other outputs show
// instead of its text (`shown_near`, for the end of input) and its notes.
void report_syntax_error(Run& run, const char* message, std::string_view shown_near,
                         std::vector<DiagnosticNote> notes) {
  ScannerState& s = run.scanner;
  settle_token_text(s);
  const bool overflow = std::string_view(message) == "parser stack overflow";
  report_syntax_error(
      run.diagnostics, s.line_number, message, s.token_text,
      {overflow ? RuleId::stack_overflow : RuleId::syntax, run.lookahead_range, std::move(notes)},
      shown_near);
}

int32_t scan_token(ClassicHost& host) { return scan_token(host.scanner); }
int32_t token_value(const ClassicHost& host) { return host.scanner.token_value; }
[[gnu::always_inline]] inline void run_action(ClassicHost& host, int rule, const ParseSlot* rhs) {
  // Three actions in four are a variable use, called from here; the switch
  // stays out of line, where its saved registers cost only the other actions:
  // 2.7% fewer instructions. So is a global without "[": 3.6% fewer for
  // 100,000 globals.
  static constexpr SourceRange kNowhere{};
  if (rule == variable_use_rule) {
    return use_variable(host.context, host.scanner.line_number, rhs[variable_use_operand - 1].value,
                        kNowhere);
  }
  if (rule == plain_global_rule) {
    return declare_global(host.context, host.scanner.line_number, rhs[0].value, kNowhere, false);
  }
  // The type of each declaration of a statement, 2 in 5 of the other actions
  // of the independent shape, need not be called for.
  if (!acts_in_classic(grammar_rules[rule].action)) return;
  dispatch_out_of_line(host, rule, rhs);
}
// No record shows the token, so nothing names the end of input.
void report_syntax_error(ClassicHost& host, const char* message) {
  report_syntax_error(host.run, message, {}, {});
}

// The host for a run that keeps records: the classic one, the last token
// read, and where each token stands. Every hook of the engine is its own.
// The depth is known when it is compiled, so that the diagnostics depth
// tests nothing for what only the analysis keeps; and so is whether the
// guidance follows the parse. Without it the host stops the parse at what
// the guidance would have had to know of (a syntax error, a variable not
// defined), and the check starts again with it (parse_program).
template <CheckDepth kDepth, bool kGuided>
struct RangedHost {
  ClassicHost classic;
  int32_t token = 0;     // the last token read
  bool stopped = false;  // without the guidance: what needs it was met
};

template <CheckDepth kDepth, bool kGuided>
[[gnu::always_inline]] inline int32_t scan_token(RangedHost<kDepth, kGuided>& host) {
  ScannerState& s = host.classic.scanner;
  Run& run = host.classic.run;
  host.token = scan_token<true>(s);
  // Without the guidance only an accepted parse is kept, and it shifted every
  // token read before the end of input: the last shift ends where that one did.
  if (!kGuided && host.token <= 0) run.shifted_end = s.token_end;
  mark_token_end(s);
  // The end of input stands at the end of the file, also after an unclosed
  // comment or literal, which has a diagnostic of its own.
  if (host.token == END_OF_INPUT) s.token_begin = s.token_end;
  // Without the guidance only an action reads the lookahead, and it is set
  // for the actions (dispatch_ranged_out_of_line).
  if constexpr (kGuided) {
    run.lookahead_range = token_range(s);
    run.lookahead_token = host.token;
  }
  // The end of input once, where the scan reached it.
  if (kDepth == CheckDepth::analysis &&
      (host.token > 0 || (host.token == END_OF_INPUT &&
                          (run.tokens.empty() || run.tokens.back().code() != END_OF_INPUT)))) {
    run.tokens.push_back(scanned_token(host.token, s.token_value, run.lookahead_range));
  }
  if constexpr (kGuided) {
    guide_token_read(run, run.guidance, host.token, s.token_value, run.lookahead_range);
  }
  // A constant's name scans as a number.
  if (host.token == NUMBER && number_is_a_name(s)) {
    use_constant(host.classic.context, s.token_value, token_range(s));
  }
  return host.token;
}
// Called as the token is shifted.
template <CheckDepth kDepth, bool kGuided>
[[gnu::always_inline]] inline SourceRange token_range(RangedHost<kDepth, kGuided>& host) {
  Run& run = host.classic.run;
  if constexpr (kGuided) {
    guide_token_shifted(run, run.guidance, host.token, host.classic.scanner.token_value,
                        run.lookahead_range);
    return run.lookahead_range;
  } else {
    return token_range(host.classic.scanner);
  }
}
// The error token that recovery shifts, where the token read stands.
template <CheckDepth kDepth, bool kGuided>
requires kGuided SourceRange error_range(RangedHost<kDepth, kGuided>& host) {
  Run& run = host.classic.run;
  guide_error_shifted(run.guidance, run.lookahead_range);
  return run.lookahead_range;
}
template <CheckDepth kDepth, bool kGuided>
requires kGuided void recovering(RangedHost<kDepth, kGuided>& host) {
  guide_recovering(host.classic.run);
}
template <CheckDepth kDepth, bool kGuided>
requires kGuided void discarding(RangedHost<kDepth, kGuided>& host) {
  guide_discarding(host.classic.run);
}
// A keyword's value is its code, so that a declaration's type_name says
// which type it is.
template <CheckDepth kDepth, bool kGuided>
int32_t token_value(const RangedHost<kDepth, kGuided>& host) {
  return host.classic.scanner.token_value;
}
// Only completion asks for it, and its cut text takes the guided path at once.
template <CheckDepth kDepth, bool kGuided>
requires kGuided void end_of_input_read(RangedHost<kDepth, kGuided>& host,
                                        const ReadConfiguration& at) {
  // The first time only: after a syntax error at the end, recovery reads it again.
  std::vector<int32_t>* accepted = host.classic.run.accepted_at_end;
  if (accepted && accepted->empty()) *accepted = accepted_tokens(at);
}
template <bool kGuided>
[[gnu::noinline]] void dispatch_ranged_out_of_line(ClassicHost& host, int rule,
                                                   const RangedParseSlot* rhs, int32_t token) {
  if constexpr (!kGuided) {
    host.run.lookahead_range = token_range(host.scanner);
    host.run.lookahead_token = token;
  }
  dispatch(host.run, host.context, host.listing, rule, rhs);
  if (kGuided && grammar_rules[rule].action == RuleAction::define_function) {
    guide_function_defined(host.run);
  }
}
template <CheckDepth kDepth, bool kGuided>
[[gnu::always_inline]] inline void run_action(RangedHost<kDepth, kGuided>& host, int rule,
                                              const RangedParseSlot* rhs) {
  Run& run = host.classic.run;
  // As in the classic host, the variable use here and the rest out of line;
  // only a use that made a record has more to be said of it.
  if (rule == variable_use_rule) {
    const std::size_t records = run.records.size();
    use_variable(host.classic.context, run.scanner.line_number, rhs[variable_use_operand - 1].value,
                 rhs[variable_use_operand - 1].range);
    if (run.records.size() > records) [[unlikely]] {
      if constexpr (kGuided) {
        guide_variable_use(run, records);
      } else {
        host.stopped = true;
      }
    }
    return;
  }
  dispatch_ranged_out_of_line<kGuided>(host.classic, rule, rhs, host.token);
}
// With what the state would have accepted as a note.
template <CheckDepth kDepth, bool kGuided>
requires kGuided void report_syntax_error(RangedHost<kDepth, kGuided>& host, const char* message,
                                          const ReadConfiguration& at) {
  Run& run = host.classic.run;
  ScannerState& s = host.classic.scanner;
  settle_token_text(s);
  SyntaxGuidance guided = guide_syntax_error(run, at);
  const int32_t record =
      report_syntax_error(run.diagnostics, s.line_number, message, s.token_text,
                          {RuleId::syntax, guided.moved ? guided.range : run.lookahead_range,
                           std::move(guided.notes), std::move(guided.fixes)},
                          host.token <= 0 ? "end of input" : std::string_view{}, guided.message);
  guide_syntax_reported(run, record);
}
// The stack overflow, which has no hint; without the guidance, any syntax
// error, which stops the parse unreported.
template <CheckDepth kDepth, bool kGuided>
void report_syntax_error(RangedHost<kDepth, kGuided>& host, const char* message) {
  if constexpr (kGuided) {
    report_syntax_error(host.classic.run, message, {}, {});
  } else {
    host.stopped = true;
  }
}
template <CheckDepth kDepth, bool kGuided>
requires(!kGuided) bool parse_stopped(const RangedHost<kDepth, kGuided>& host) {
  return host.stopped;
}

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

template <bool kClassic, class Slot>
[[gnu::always_inline]] inline void dispatch(Run& run, CheckContext& d, Listing& l, int rule,
                                            const Slot* rhs) {
  static constexpr SourceRange kNowhere{};
  constexpr bool ranges = std::is_same_v<Slot, RangedParseSlot>;
  const int64_t line = run.scanner.line_number;
  const GrammarRule& r = grammar_rules[rule];
  // Where the operand stands, or the whole rule for an action without one;
  // nowhere when ranges are not kept, which costs the common path nothing.
  SourceRange span;
  const SourceRange* place = &kNowhere;
  if constexpr (ranges) {
    span = r.operand > 0 ? rhs[r.operand - 1].range
                         : SourceRange{rhs[0].range.begin, rhs[r.length - 1].range.end};
    place = &span;
  }
  auto name = [&] { return rhs[r.operand - 1].value; };
  auto type = [&] { return type_text(rhs[r.type_operand - 1].value); };
  auto where = [&]() -> const SourceRange& { return *place; };
  auto whole = [&] {
    if constexpr (ranges) return SourceRange{rhs[0].range.begin, rhs[r.length - 1].range.end};
    return kNowhere;
  };
  auto array = [&] { return declares_array(r); };
  // One action to a line.
  // clang-format off
  switch (r.action) {
    case RuleAction::none: break;
    case RuleAction::end_constant_section: end_constant_section(l); break;
    case RuleAction::end_global_section: end_global_section(l); break;
    case RuleAction::end_prototype_section: end_prototype_section(l); break;
    case RuleAction::begin_main:
      if (!kClassic && run.lookahead_token == '{') open_main_body(d, run.lookahead_range);  // a main body follows
      begin_main(l);
      break;
    case RuleAction::declare_constant: declare_constant(d, name(), where()); break;
    case RuleAction::declare_global:
      declare_global(d, line, name(), where(), array());
      if constexpr (ranges) widen_last_declaration(d, whole());
      break;
    case RuleAction::declare_prototype:
      declare_prototype(d, line, name(), where());
      if constexpr (!kClassic) set_declared_type(d, type(), whole());
      if constexpr (ranges) widen_last_declaration(d, whole());
      break;
    case RuleAction::end_function:
      if constexpr (!kClassic) close_function(d, where());
      end_function(l, line);
      break;
    case RuleAction::define_function:
      define_function(d, line, name(), where());
      if constexpr (!kClassic) set_declared_type(d, type(), whole());
      if constexpr (ranges) widen_last_declaration(d, whole());
      break;
    case RuleAction::declare_parameter:
      declare_parameter(d, line, name(), where(), array());
      if constexpr (ranges) widen_last_declaration(d, whole());
      break;
    case RuleAction::declare_local_variable:
      declare_local_variable(d, line, name(), where(), array());
      if constexpr (ranges) widen_last_declaration(d, whole());
      break;
    case RuleAction::use_function: use_function(d, name(), where()); break;
    case RuleAction::use_library: use_library(d, name(), where()); break;
    case RuleAction::use_variable: use_variable(d, line, name(), where()); break;
    case RuleAction::set_declared_type:
      if constexpr (!kClassic) set_declared_type(d, type(), whole());
      break;
  }
  // clang-format on
}

}  // namespace

CheckContext context_of(Run& run) {
  const bool beyond_classic = run.depth != CheckDepth::classic;
  return {run.symbols,
          run.names,
          run.diagnostics,
          *run.files.listing,
          beyond_classic ? &run.suggestions : nullptr,
          beyond_classic ? &run.cross_reference : nullptr,
          run.depth == CheckDepth::analysis ? &run.cross_reference.uses : nullptr};
}

Listing listing_of(Run& run) {
  return {*run.files.listing, run.symbols, run.names, run.diagnostics,
          run.depth != CheckDepth::classic ? &run.cross_reference : nullptr};
}

void run_action(Run& run, int rule, const int32_t* rhs, const SourceRange* ranges) {
  CheckContext d = context_of(run);
  Listing l = listing_of(run);
  if (ranges) {
    RangedParseSlot slots[max_rule_length] = {};
    for (int k = 0; k < grammar_rules[rule].length; ++k) slots[k] = {rhs[k], 0, ranges[k]};
    return dispatch(run, d, l, rule, slots);
  }
  ParseSlot slots[max_rule_length] = {};
  for (int k = 0; k < grammar_rules[rule].length; ++k) slots[k].value = rhs[k];
  dispatch(run, d, l, rule, slots);
}

namespace {

// Each host's parse in a function of its own, so that the ranged one's
// hooks leave the classic loop's registers alone: 3% fewer instructions per
// byte of the classic run on the 20 MB program than both in one.
[[gnu::noinline]] int parse_classic(Run& run) {
  ClassicHost host{run.scanner, run, context_of(run), listing_of(run)};
  return parse_program<ClassicHost>(host);
}

template <CheckDepth kDepth, bool kGuided>
[[gnu::noinline]] int parse_ranged(Run& run) {
  RangedHost<kDepth, kGuided> host{{run.scanner, run, context_of(run), listing_of(run)}};
  const int parsed = parse_program<RangedHost<kDepth, kGuided>>(host);
  if constexpr (!kGuided) return host.stopped ? kParseWantsGuidance : parsed;
  run.shifted_end = last_shift_end(run.guidance, run.shifted_end);
  return parsed;
}

}  // namespace

int parse_program(Run& run, bool guided) {
  switch (run.depth) {
    case CheckDepth::classic:
      return parse_classic(run);
    case CheckDepth::diagnostics:
      return guided ? parse_ranged<CheckDepth::diagnostics, true>(run)
                    : parse_ranged<CheckDepth::diagnostics, false>(run);
    case CheckDepth::analysis:
      break;
  }
  return parse_ranged<CheckDepth::analysis, true>(run);
}

}  // namespace talint
