// The parse engine: an interpreter of the generated direct tables.
//
// It knows nothing of the rest of the run. The host it is given supplies,
// as free functions found by argument-dependent lookup:
//   int32_t scan_token(Host&)            the next token code; <= 0 is end of input
//   int32_t token_value(const Host&)     the value pushed with a shifted token
//   void run_action(Host&, int rule, const int32_t* rhs)
//                                        called at a reduction by a rule that has an
//                                        action, while its right side's values are in
//                                        place; rhs[k-1] is $k
//   void report_syntax_error(Host&, const char* message)
//                                        or, to say what the state would have accepted,
//   void report_syntax_error(Host&, const char* message, const ReadConfiguration&)
// and, if it likes, for a test's trace:
//   void trace_reduce(Host&, int rule)   at every reduction the engine makes; the
//                                        quiet ones are folded into the tables
// and, to know where each symbol stands:
//   SourceRange token_range(const Host&) where the token just read stands; then
//                                        run_action takes a fifth argument, the
//                                        ranges of the right side, as it takes the values
//   SourceRange error_range(Host&)       if it likes, where the error token that
//                                        recovery shifts stands; else token_range
// and, to know what could follow the text:
//   void end_of_input_read(Host&, const ReadConfiguration&)
//                                        when the end of input is read, with the
//                                        whole state stack as it stands then
// and, to end the parse early:
//   bool parse_stopped(const Host&)      asked after each action and each syntax
//                                        error; true ends the parse, which returns 3
// and, to know what recovery skips:
//   void recovering(Host&)               as an error pops the stack back to a block
//   void discarding(Host&)               as recovery drops the token just read
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/ground/source_range.h"
#include "src/parser/expected_tokens.h"
#include "src/parser/parse_direct_tables.h"
#include "src/scanner/token.h"

namespace talint {

// The most states the stack holds; the stacks start with room for
// parse_stack_start and double when full, so a shallow parse stays small.
inline constexpr int parse_stack_depth = 1'000'000;
inline constexpr int parse_stack_start = 200;

// After a syntax error, the tokens to shift before the next one is reported.
inline constexpr int recovery_shifts = 3;

// The two stacks of a parse, on the heap. values[i] belongs to state i, the
// state at states[pad + i]; values[0] is unused, and the entry past the top is
// what an empty rule takes as its $1, which nothing reads, so each stack has
// one entry more than it has room for. Below the bottom state lie `pad`
// states of nothing, so that a fixed number of states ending at the top can
// always be copied.
struct ParseStacks {
  std::size_t pad = 0;
  std::vector<uint8_t> states;
  std::vector<int32_t> values;
  std::vector<SourceRange> ranges;  // beside the values, for a host that keeps ranges
};

// Gives the stacks room for `room` states, keeping what they hold.
inline void resize_stacks(ParseStacks& stacks, std::size_t room) {
  if (!stacks.ranges.empty()) stacks.ranges.resize(room + 1);
  // One stack after the other, so that the old and new copies of both are
  // never held at once.
  stacks.states.reserve(stacks.pad + room + 1);
  stacks.states.resize(stacks.pad + room + 1);
  stacks.values.reserve(room + 1);
  stacks.values.resize(room + 1);
}

// Doubles the room of both stacks, up to parse_stack_depth states; false at
// the bound. Out of line, since it is rare.
[[gnu::noinline]] inline bool grow(ParseStacks& stacks) {
  const std::size_t room = stacks.values.size() - 1;
  if (room >= parse_stack_depth) return false;
  resize_stacks(stacks, room * 2 < parse_stack_depth ? room * 2 : parse_stack_depth);
  return true;
}

// The depth of the innermost state, from `depth` down, that shifts error,
// or -1 when there is none. Out of line, so that the parse loop keeps no
// register for the error column: 0.3% fewer instructions per source byte on
// a 2 MB program.
[[gnu::noinline]] inline std::ptrdiff_t innermost_error_shift(const uint8_t* states,
                                                              std::ptrdiff_t depth) {
  const int16_t* const on_error = direct_action[ERROR_TOKEN];
  for (; depth >= 0; --depth) {
    if (states[depth] < lookahead_state_count && on_error[states[depth]] >= 0) return depth;
  }
  return -1;
}

// Returns 0 when the input was accepted, 1 when the parse gave up after a
// syntax error, 2 when the state stack overflowed, 3 when the host stopped it.
template <class Host>
int parse_program(Host& host) {
  constexpr bool keeps_ranges = requires { token_range(host); };
  // A host that hints at what would have fitted gets the stack as it stood
  // when the offending token was read: a copy of its top states, and how far
  // down the reductions since have changed it.
  constexpr bool hints = requires { report_syntax_error(host, "", ReadConfiguration{}); };
  constexpr bool stops = requires { parse_stopped(host); };
  constexpr std::size_t kWindow = 32;
  uint8_t read_window[kWindow];
  std::size_t read_depth = 0, window_start = 0, lowest_changed = 0;
  ParseStacks stacks;
  // Known when compiled, so that finding the bottom costs no load.
  constexpr std::size_t pad = hints ? kWindow : 0;
  stacks.pad = pad;
  auto bottom = [&] { return stacks.states.data() + pad; };
  if constexpr (keeps_ranges) stacks.ranges.resize(1);
  resize_stacks(stacks, parse_stack_start);
  uint8_t* top = bottom();                        // the current state
  int32_t* value_top = stacks.values.data();      // its value
  SourceRange* range_top = stacks.ranges.data();  // where it stands, when ranges are kept
  std::size_t state = start_state;                // always *top
  *top = static_cast<uint8_t>(state);
  int recovery_countdown = 0;
  // A shift is quick while the top lies below shift_limit: one place short
  // of the stack's room, or the bottom while recovery counts the shifts, so
  // that neither costs the quick shift a test of its own.
  const uint8_t* shift_limit = nullptr;
  auto settle_shift_limit = [&] {
    shift_limit =
        recovery_countdown > 0 ? bottom() : stacks.states.data() + stacks.states.size() - 2;
  };
  settle_shift_limit();
  // ---- grow: room for one more state above a full stack; false at the bound.
  auto room_for_one_more = [&] {
    if (top + 2 != stacks.states.data() + stacks.states.size()) return true;
    const std::ptrdiff_t depth = top - bottom();
    if (!grow(stacks)) return false;
    top = bottom() + depth;
    value_top = stacks.values.data() + depth;
    if constexpr (keeps_ranges) range_top = stacks.ranges.data() + depth;
    settle_shift_limit();
    return true;
  };
  // `ranges` is where the right side's ranges begin, counted from range_top.
  // False when the host stops the parse.
  auto act = [&](int rule, const int32_t* rhs, std::ptrdiff_t ranges) {
    if constexpr (keeps_ranges) {
      run_action(host, rule, rhs, range_top + ranges);
    } else {
      run_action(host, rule, rhs);
    }
    if constexpr (stops) return !parse_stopped(host);
    return true;
  };
  // The lowest place of the stack that a reduction has rewritten since the read.
  auto note_change = [&](const uint8_t* place) {
    const auto depth = static_cast<std::size_t>(place - bottom());
    if (depth < lowest_changed) lowest_changed = depth;
  };
  // ---- reduce: pop, action, goto; false when the goto finds no room or the
  // host stops the parse (overflow tells the two apart). The
  // tables guarantee that the right side is on the stack above the bottom
  // state. `more` when the rule has an action, ends recovery or is empty
  // (only an empty rule grows the stack): the common reduction tests none,
  // 0.7% fewer instructions per source byte on a 2 MB program.
  auto pop_and_goto = [&](DirectRule rule, bool more) __attribute__((always_inline)) {
    // The value of the left side is that of the first symbol, already in
    // its place: the push of the value writes nothing (for an empty rule
    // the place above the top, which nothing reads), and nothing but the
    // stack pointers lives across the action: 0.9% fewer instructions per
    // source byte on a 2 MB program.
    const std::size_t length = rule.shape & shape_length;
    top -= length;
    value_top -= length;
    if constexpr (hints) note_change(top + 1);
    SourceRange reduce_range;
    if constexpr (keeps_ranges) {
      // From the first symbol's start to the last one's end; an empty rule
      // stands, empty, where what lies below it ends.
      range_top -= length;
      reduce_range = length > 0 ? SourceRange{range_top[1].begin, range_top[length].end}
                                : SourceRange{range_top[0].end, range_top[0].end};
    }
    if (more) {
      if (rule.shape & shape_ends_recovery) {
        recovery_countdown = 0;
        settle_shift_limit();
      }
      if (rule.shape & shape_runs_action && !act(rule.rule, value_top + 1, 1)) return false;
      if (rule.shape & shape_grows && !room_for_one_more()) return false;
    }
    state = direct_goto[rule.goto_row + std::size_t{*top}];
    *++top = static_cast<uint8_t>(state);
    ++value_top;
    if constexpr (keeps_ranges) *++range_top = reduce_range;
    return true;
  };
  auto reduce = [&](DirectRule rule) __attribute__((always_inline)) {
    if constexpr (requires { trace_reduce(host, int{}); }) trace_reduce(host, rule.rule);
    if (rule.shape & (shape_runs_action | shape_ends_recovery | shape_grows)) {
      if (rule.shape == (1 | shape_runs_action)) {
        // One symbol, as in every variable use: its value stays and the goto
        // replaces the top state. 2.6% fewer instructions.
        if (!act(rule.rule, value_top, 0)) return false;
        if constexpr (hints) note_change(top);
        state = direct_goto[rule.goto_row + std::size_t{top[-1]}];
        *top = static_cast<uint8_t>(state);
        return true;
      }
      return pop_and_goto(rule, true);
    }
    return pop_and_goto(rule, false);
  };

  // The phases, each a label: whether a lookahead token has been read and
  // not yet shifted is known on every path, so no path tests for it.
  const int16_t* column = nullptr;  // the actions on the lookahead token, once it is read
  // As wide as an address, so that it indexes the tables and becomes the
  // state without being widened again: 0.5% fewer instructions per source
  // byte on a 2 MB program.
  std::ptrdiff_t action = 0;

  // ---- default, with no token read: a state without a row reduces without reading one.
without_token:
  if (state >= lookahead_state_count) {
    if (!reduce(direct_default[state - lookahead_state_count])) goto overflow;
    goto without_token;
  }

  // ---- read: only here, once the state needs a lookahead token.
read : {
  const int32_t token = scan_token(host);
  auto code = static_cast<uint32_t>(token);
  if (code > kLastToken) [[unlikely]] {
    code = token <= 0 ? 0 : kTokenSymbolCount;
    if constexpr (requires { end_of_input_read(host, ReadConfiguration{}); }) {
      if (code == 0) {
        end_of_input_read(host, {bottom(), static_cast<std::size_t>(top - bottom()) + 1});
      }
    }
  }
  column = direct_action[code];
  if constexpr (hints) {
    // The window's size is fixed, so that the copy is a few moves; below a
    // shallow stack it takes the pad, which the configuration leaves out.
    read_depth = static_cast<std::size_t>(top - bottom());
    std::memcpy(read_window, top + 1 - kWindow, kWindow);
    lowest_changed = read_depth;
  }
}

  // ---- the action of a state that reads, on the token read.
with_token:
  action = column[state];
  if (action >= 0) {
    // ---- shift: the token is consumed.
    if (top >= shift_limit) [[unlikely]] {
      if (recovery_countdown > 0) {
        --recovery_countdown;
        settle_shift_limit();
      }
      if (!room_for_one_more()) goto overflow;
    }
    *++top = static_cast<uint8_t>(action);
    *++value_top = token_value(host);
    if constexpr (keeps_ranges) *++range_top = token_range(host);
    state = static_cast<std::size_t>(action);
    goto without_token;
  }
  // Quiet reductions, the more frequent, are told apart first: 0.8% fewer
  // instructions per source byte on a 2 MB program.
  if (action <= direct_quiet) {
    // ---- reduce, quietly: the goto from the state below replaces the top state.
    if constexpr (hints) note_change(top);
    state = direct_goto[action - direct_quiet_base + top[-1]];
    *top = static_cast<uint8_t>(state);
    goto reduced;
  }
  if (action > -grammar_rule_count) {
    if (!reduce(direct_rule[-action])) goto overflow;
    goto reduced;
  }
  if (action == direct_accept) return 0;

  // ---- recover: report once, resume at the innermost state that shifts
  // error, and discard tokens until one can be shifted.
  if (recovery_countdown == recovery_shifts) {
    if (column == direct_action[0]) return 1;  // the end of input is never discarded
    if constexpr (requires { discarding(host); }) discarding(host);
    goto read;
  }
  if (recovery_countdown == 0) {
    if constexpr (hints) {
      ReadConfiguration at;  // none when the reductions went below the copy
      window_start = read_depth + 1 > kWindow ? read_depth + 1 - kWindow : 0;
      if (lowest_changed >= window_start) {
        const std::size_t shown = read_depth + 1 - window_start;
        at = {bottom(), window_start, read_window + kWindow - shown, shown};
      }
      report_syntax_error(host, "syntax error", at);
    } else {
      report_syntax_error(host, "syntax error");
    }
    if constexpr (stops) {
      if (parse_stopped(host)) return 3;
    }
  }
  if constexpr (requires { recovering(host); }) recovering(host);
  recovery_countdown = recovery_shifts;
  settle_shift_limit();
  {
    const std::ptrdiff_t depth = top - bottom();
    const std::ptrdiff_t resumed = innermost_error_shift(bottom(), depth);
    if (resumed < 0) return 1;
    const std::ptrdiff_t popped = depth - resumed;
    top -= popped;
    value_top -= popped;
    if constexpr (keeps_ranges) range_top -= popped;
    if (!room_for_one_more()) goto overflow;
    state = static_cast<std::size_t>(direct_action[ERROR_TOKEN][*top]);
  }
  *++top = static_cast<uint8_t>(state);
  *++value_top = 0;
  if constexpr (requires { error_range(host); }) {
    *++range_top = error_range(host);
  } else if constexpr (keeps_ranges) {
    *++range_top = token_range(host);
  }
  goto with_token;

  // ---- default, with the token read: reductions chosen by it, and those
  // of the states without a row they lead to.
reduced:
  if (state >= lookahead_state_count) {
    if (!reduce(direct_default[state - lookahead_state_count])) goto overflow;
    goto reduced;
  }
  goto with_token;

overflow:
  if constexpr (stops) {
    if (parse_stopped(host)) return 3;  // in an action, not for want of room
  }
  report_syntax_error(host, "parser stack overflow");
  return 2;
}

}  // namespace talint
