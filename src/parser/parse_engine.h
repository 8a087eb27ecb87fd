// The parse engine: a table interpreter over the generated parse tables.
//
// It knows nothing of the rest of the run. The host it is given supplies,
// as free functions found by argument-dependent lookup:
//   int32_t scan_token(Host&)            the next token code; <= 0 is end of input
//   int32_t token_value(const Host&)     the value pushed with a shifted token
//   void run_action(Host&, int rule, const int32_t* rhs)
//                                        called at every reduction before the pop;
//                                        rhs[k-1] is $k (not to be read for an empty rule)
//   void report_syntax_error(Host&, const char* message)
#pragma once

#include <cstdint>

#include "src/parser/grammar.h"
#include "src/parser/parse_tables.h"
#include "src/scanner/token.h"

namespace talint {

inline constexpr int parse_stack_depth = 200;

struct ParseAction {
  enum Kind : uint8_t { shift, reduce, accept, error };
  Kind kind;
  int32_t value;  // the state shifted to, or the rule reduced by
};

namespace parse_detail {

// The entry at `index`, or empty outside the vector: row starts may be
// negative and rows run past either end.
inline int32_t entry_at(int32_t index) {
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(action_vector_length)
             ? action_vector[index]
             : empty_entry;
}

// A shift entry counts only if its state is entered by `symbol`.
inline bool enters_by(int32_t entry, int32_t symbol) {
  return static_cast<uint32_t>(entry) < static_cast<uint32_t>(accept_entry) &&
         accessing_symbol[entry] == symbol;
}

// default_action and the accept entry's action word share one encoding.
inline ParseAction decode(int32_t word) {
  if (word > 0 && word < grammar_rule_count) return {ParseAction::reduce, word};
  if (word == 0) return {ParseAction::accept, 0};
  return {ParseAction::error, 0};
}

}  // namespace parse_detail

// The action of state `state` (any state) on token code `token`.
inline ParseAction find_action(int32_t state, int32_t token) {
  using namespace parse_detail;
  if (static_cast<uint32_t>(state) >= static_cast<uint32_t>(state_count)) {
    return {ParseAction::error, 0};
  }
  if (state >= lookahead_state_count || static_cast<uint32_t>(token) > kLastToken) {
    return decode(default_action[state]);
  }
  const int32_t own = entry_at(state_row[state] + token);
  if (enters_by(own, token)) return {ParseAction::shift, own};
  if (own == accept_entry) {
    if (accessing_symbol[accept_check_word] == state_row[state]) {
      return decode(accessing_symbol[accept_action_word]);
    }
  } else if (own - take_default_marker == token) {
    return decode(default_action[state]);
  }
  if (state < shared_row_state_count) {
    const int32_t shared = entry_at(shared_row[state] + token);
    if (enters_by(shared, token)) return {ParseAction::shift, shared};
  }
  return decode(default_action[state]);
}

// The state after a reduction to `nonterminal` (a rule_lhs value) has
// uncovered `state`. A nonterminal without a goto row has the row start
// 32767, which puts every index past the end of the vector.
inline int32_t find_goto(int32_t nonterminal, int32_t state) {
  using namespace parse_detail;
  const int32_t target = entry_at(goto_row[nonterminal] + state);
  return enters_by(target, -nonterminal) ? target : default_goto[nonterminal];
}

// Returns 0 when the input was accepted, 1 when the parse gave up after a
// syntax error, 2 when the state stack overflowed.
template <class Host>
int parse_program(Host& host) {
  int16_t state_stack[parse_stack_depth];
  int32_t value_stack[parse_stack_depth];  // value_stack[i] belongs to state_stack[i]; [0] unused
  int depth = 1;
  state_stack[0] = start_state;
  value_stack[0] = 0;
  int32_t lookahead = -1;
  int recovery_countdown = 0;

  auto push = [&](int32_t state, int32_t value) {
    if (depth == parse_stack_depth) {
      report_syntax_error(host, "parser stack overflow");
      return false;
    }
    state_stack[depth] = static_cast<int16_t>(state);
    value_stack[depth] = value;
    ++depth;
    return true;
  };

  for (;;) {
    const int32_t state = state_stack[depth - 1];
    ParseAction action;
    if (state >= lookahead_state_count) {
      // ---- default: a state without a row reduces without reading a token.
      action = parse_detail::decode(default_action[state]);
    } else {
      // ---- read: only here, and only when no token is pending.
      if (lookahead < 0) {
        const int32_t token = scan_token(host);
        lookahead = token > 0 ? token : 0;
      }
      action = find_action(state, lookahead);
    }

    switch (action.kind) {
      case ParseAction::shift:
        // ---- shift
        if (!push(action.value, token_value(host))) return 2;
        lookahead = -1;
        if (recovery_countdown > 0) --recovery_countdown;
        break;

      case ParseAction::accept:
        return 0;

      case ParseAction::reduce: {
        // ---- reduce: action, pop, goto. The tables guarantee that the
        // right side is on the stack above the bottom state.
        const int rule = action.value;
        const int length = rule_length[rule];
        const int32_t* rhs = value_stack + (depth - length);
        const int32_t reduce_value = length > 0 ? rhs[0] : 0;
        if (rule == rule_block_error_close || rule == rule_block_error_resume) {
          recovery_countdown = 0;
        }
        run_action(host, rule, rhs);
        depth -= length;
        if (!push(find_goto(rule_lhs[rule], state_stack[depth - 1]), reduce_value)) return 2;
        break;
      }

      case ParseAction::error: {
        // ---- recover: report once, resume at the innermost state that
        // shifts error, and discard tokens until one can be shifted.
        if (recovery_countdown == 3) {
          if (lookahead == 0) return 1;  // the end of input is never discarded
          lookahead = -1;
          break;
        }
        if (recovery_countdown == 0) report_syntax_error(host, "syntax error");
        recovery_countdown = 3;
        ParseAction error_shift = find_action(state_stack[depth - 1], ERROR_TOKEN);
        while (error_shift.kind != ParseAction::shift) {
          if (depth == 1) return 1;
          --depth;
          error_shift = find_action(state_stack[depth - 1], ERROR_TOKEN);
        }
        if (!push(error_shift.value, 0)) return 2;
        break;
      }
    }
  }
}

}  // namespace talint
