// The parse engine: an interpreter of the generated direct tables.
//
// It knows nothing of the rest of the run. The host it is given supplies,
// as free functions found by argument-dependent lookup:
//   int32_t scan_token(Host&)            the next token code; <= 0 is end of input
//   int32_t token_value(const Host&)     the value pushed with a shifted token
//   void run_action(Host&, int rule, const int32_t* rhs)
//                                        called at a reduction by a rule that has an
//                                        action, before the pop; rhs[k-1] is $k
//   void report_syntax_error(Host&, const char* message)
// and, if it likes, for a test's trace:
//   void trace_reduce(Host&, int rule)   at every reduction the engine makes; the
//                                        quiet ones are folded into the tables
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/parser/parse_direct_tables.h"
#include "src/scanner/token.h"

namespace talint {

inline constexpr int parse_stack_depth = 200;

// After a syntax error, the tokens to shift before the next one is reported.
inline constexpr int recovery_shifts = 3;

// Returns 0 when the input was accepted, 1 when the parse gave up after a
// syntax error, 2 when the state stack overflowed.
template <class Host>
int parse_program(Host& host) {
  uint8_t state_stack[parse_stack_depth];
  // value_stack[i] belongs to state_stack[i]; [0] is unused, and the entry past
  // the top is what an empty rule takes as its $1, which nothing reads.
  int32_t value_stack[parse_stack_depth + 1] = {};
  // One index for both stacks, whose places are then fixed offsets: fewer
  // values held in registers, 12% fewer instructions than two top pointers.
  std::size_t top = 0;  // the current state's place on both stacks
  constexpr std::size_t last = parse_stack_depth - 1;
  std::size_t state = start_state;  // always state_stack[top]
  state_stack[0] = static_cast<uint8_t>(state);
  const int16_t* column = nullptr;  // the actions on the lookahead token; null until it is read
  int recovery_countdown = 0;

  // [[unlikely]] keeps the rare exits off the hot paths: 1.2% fewer instructions.
  for (;;) {
    DirectRule rule;
    if (state >= lookahead_state_count) {
      // ---- default: a state without a row reduces without reading a token.
      rule = direct_default[state - lookahead_state_count];
    } else {
      // ---- read: only here, once the state needs a lookahead token.
      if (column == nullptr) {
        const int32_t token = scan_token(host);
        auto code = static_cast<uint32_t>(token);
        if (code > kLastToken) [[unlikely]]
          code = token <= 0 ? 0 : kTokenSymbolCount;
        column = direct_action[code];
      }
      const int32_t action = column[state];

      if (action >= 0) {
        // ---- shift: the token is consumed.
        if (top == last) [[unlikely]]
          break;
        ++top;
        state_stack[top] = static_cast<uint8_t>(action);
        value_stack[top] = token_value(host);
        state = static_cast<std::size_t>(action);
        column = nullptr;
        if (recovery_countdown > 0) --recovery_countdown;
        continue;
      }
      if (action <= direct_quiet) {
        // ---- reduce, quietly: the goto from the state below replaces the top state.
        state = direct_goto[static_cast<std::size_t>(direct_quiet - action) + state_stack[top - 1]];
        state_stack[top] = static_cast<uint8_t>(state);
        continue;
      }
      if (action == direct_accept) return 0;
      if (action == direct_error) {
        // ---- recover: report once, resume at the innermost state that shifts
        // error, and discard tokens until one can be shifted.
        if (recovery_countdown == recovery_shifts) {
          if (column == direct_action[0]) return 1;  // the end of input is never discarded
          column = nullptr;
          continue;
        }
        if (recovery_countdown == 0) report_syntax_error(host, "syntax error");
        recovery_countdown = recovery_shifts;
        const int16_t* const on_error = direct_action[ERROR_TOKEN];
        while (state_stack[top] >= lookahead_state_count || on_error[state_stack[top]] < 0) {
          if (top == 0) return 1;
          --top;
        }
        if (top == last) break;
        state = static_cast<std::size_t>(on_error[state_stack[top]]);
        ++top;
        state_stack[top] = static_cast<uint8_t>(state);
        value_stack[top] = 0;
        continue;
      }
      rule = direct_rule[-action];
    }

    // ---- reduce: action, pop, goto. The tables guarantee that the right
    // side is on the stack above the bottom state.
    if constexpr (requires { trace_reduce(host, int{}); }) trace_reduce(host, rule.rule);
    if (rule.shape == (1 | shape_runs_action)) {
      // One symbol, as in every variable use: its value stays and the goto
      // replaces the top state. 1.2% fewer instructions.
      run_action(host, rule.rule, &value_stack[top]);
      state = direct_goto[rule.goto_row + std::size_t{state_stack[top - 1]}];
      state_stack[top] = static_cast<uint8_t>(state);
      continue;
    }
    const std::size_t length = rule.shape & shape_length;
    top -= length;
    const int32_t* rhs = &value_stack[top + 1];
    const int32_t reduce_value = rhs[0];
    if (rule.shape & shape_ends_recovery) [[unlikely]]
      recovery_countdown = 0;
    if (rule.shape & shape_runs_action) run_action(host, rule.rule, rhs);
    if (top == last) [[unlikely]]
      break;
    state = direct_goto[rule.goto_row + std::size_t{state_stack[top]}];
    ++top;
    state_stack[top] = static_cast<uint8_t>(state);
    value_stack[top] = reduce_value;
  }

  report_syntax_error(host, "parser stack overflow");
  return 2;
}

}  // namespace talint
