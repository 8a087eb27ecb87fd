// The parse engine: an interpreter of the generated direct tables.
//
// It knows nothing of the rest of the run. The host it is given supplies,
// as free functions found by argument-dependent lookup:
//   int32_t scan_token(Host&)            the next token code, from END_OF_INPUT (-1)
//                                        to kLastToken; -1 and 0 are the end of input
//   int32_t token_value(const Host&)     the value pushed with a shifted token
//   void run_action(Host&, int rule, const ParseSlot* rhs)
//                                        called at a reduction by a rule that has an
//                                        action, while its right side's values are in
//                                        place; rhs[k-1].value is $k
//   void report_syntax_error(Host&, const char* message)
//                                        or, to say what the state would have accepted,
//   void report_syntax_error(Host&, const char* message, const ReadConfiguration&)
// and, if it likes, for a test's trace:
//   void trace_reduce(Host&, int rule)   at every reduction the engine makes; the
//                                        quiet ones are folded into the tables
// and, to know where each symbol stands:
//   SourceRange token_range(const Host&) where the token just read stands; then
//                                        the stack's slots are RangedParseSlot, and
//                                        rhs[k-1].range is where $k stands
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
#include <type_traits>
#include <vector>

#include "src/ground/source_range.h"
#include "src/parser/expected_tokens.h"
#include "src/parser/parse_direct_tables.h"
#include "src/parser/parse_slot.h"
#include "src/scanner/token.h"

namespace talint {

// The most states the stack holds; the stacks start with room for
// parse_stack_start and double when full, so a shallow parse stays small.
inline constexpr int parse_stack_depth = 1'000'000;
inline constexpr int parse_stack_start = 200;

// After a syntax error, the tokens to shift before the next one is reported.
inline constexpr int recovery_shifts = 3;

// The stack of a parse, on the heap: slots[i] holds state i and its value,
// one place, so that one pointer serves both (1.4-2.4 % fewer instructions
// than two stacks); a host that keeps ranges uses ranged_slots instead,
// where each slot also holds where its symbol stands. slots[0].value is
// unused, and the slot past the top is what an empty rule takes as its $1,
// which nothing reads, so the stack has one slot more than it has room for.
struct ParseStacks {
  std::vector<ParseSlot> slots;
  std::vector<RangedParseSlot> ranged_slots;
};

// The stack of the slots a host keeps.
template <class Slot>
std::vector<Slot>& slots_of(ParseStacks& stacks) {
  if constexpr (std::is_same_v<Slot, RangedParseSlot>) {
    return stacks.ranged_slots;
  } else {
    return stacks.slots;
  }
}

// Gives the stack in use room for `room` states, keeping what it holds.
inline void resize_stacks(ParseStacks& stacks, std::size_t room) {
  if (!stacks.ranged_slots.empty()) {
    stacks.ranged_slots.reserve(room + 1);
    stacks.ranged_slots.resize(room + 1);
    return;
  }
  stacks.slots.reserve(room + 1);
  stacks.slots.resize(room + 1);
}

// Doubles the room of the stack in use, up to parse_stack_depth states;
// false at the bound. Out of line, since it is rare.
[[gnu::noinline]] inline bool grow(ParseStacks& stacks) {
  const std::size_t room =
      (stacks.ranged_slots.empty() ? stacks.slots.size() : stacks.ranged_slots.size()) - 1;
  if (room >= parse_stack_depth) return false;
  resize_stacks(stacks, room * 2 < parse_stack_depth ? room * 2 : parse_stack_depth);
  return true;
}

// The depth of the innermost state, from `depth` down, that shifts error,
// or -1 when there is none. Out of line, so that the parse loop keeps no
// register for the error column: 0.3% fewer instructions per source byte on
// a 2 MB program.
template <class Slot>
[[gnu::noinline]] std::ptrdiff_t innermost_error_shift(const Slot* slots, std::ptrdiff_t depth) {
  const int16_t* const on_error = direct_column(ERROR_TOKEN);
  for (; depth >= 0; --depth) {
    const uint8_t state = slots[depth].state;
    if (state < lookahead_state_count && on_error[state] >= 0) return depth;
  }
  return -1;
}

// Returns 0 when the input was accepted, 1 when the parse gave up after a
// syntax error, 2 when the state stack overflowed, 3 when the host stopped it.
template <class Host>
int parse_program(Host& host) {
  constexpr bool keeps_ranges = requires { token_range(host); };
  // A host that hints at what would have fitted gets the stack as it stood
  // when the offending token was read: its top states up to kWindow of them,
  // those that reductions have rewritten since kept as they were.
  constexpr bool hints = requires { report_syntax_error(host, "", ReadConfiguration{}); };
  constexpr bool stops = requires { parse_stopped(host); };
  using Slot = std::conditional_t<keeps_ranges, RangedParseSlot, ParseSlot>;
  // The tables' address, hidden from the compiler so that it keeps it in a
  // register rather than forming it anew in the loop: 3.4% fewer instructions
  // on the independent shape (bench/README.md, "Tricks measured again").
  const DirectParseTables* tables = &direct_tables;
  asm("" : "+r"(tables));
  constexpr std::size_t kWindow = 32;
  uint8_t kept[kWindow];  // kept[d - window_start]: the state at depth d when the token was read
  std::size_t read_depth = 0, window_start = 0, lowest_changed = 0;
  ParseStacks stacks;
  std::vector<Slot>& slots = slots_of<Slot>(stacks);
  auto bottom = [&] { return slots.data(); };
  if constexpr (keeps_ranges) slots.resize(1);
  resize_stacks(stacks, parse_stack_start);
  Slot* top = bottom();             // the current state and its value
  std::size_t state = start_state;  // always top->state
  top->state = static_cast<uint8_t>(state);
  int recovery_countdown = 0;
  // A shift is quick while the top lies below shift_limit: one place short
  // of the stack's room, or the bottom while recovery counts the shifts, so
  // that neither costs the quick shift a test of its own.
  const Slot* shift_limit = nullptr;
  auto settle_shift_limit = [&] {
    shift_limit = recovery_countdown > 0 ? bottom() : slots.data() + slots.size() - 2;
  };
  settle_shift_limit();
  // ---- grow: room for one more state above a full stack; false at the bound.
  auto room_for_one_more = [&] {
    if (top + 2 != slots.data() + slots.size()) return true;
    const std::ptrdiff_t depth = top - bottom();
    if (!grow(stacks)) return false;
    top = bottom() + depth;
    settle_shift_limit();
    return true;
  };
  // False when the host stops the parse.
  auto act = [&](int rule, const Slot* rhs) {
    run_action(host, rule, rhs);
    if constexpr (stops) return !parse_stopped(host);
    return true;
  };
  // Before a reduction rewrites the state at `place`: the states of the
  // window from there up to the lowest one rewritten since the read are kept
  // as they stood then, and it becomes the lowest.
  auto note_change = [&](const Slot* place) {
    const auto depth = static_cast<std::size_t>(place - bottom());
    if (depth >= lowest_changed) return;
    for (std::size_t d = std::max(depth, window_start); d < lowest_changed; ++d) {
      kept[d - window_start] = bottom()[d].state;
    }
    lowest_changed = depth;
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
    if constexpr (hints) note_change(top + 1);
    SourceRange reduce_range;
    if constexpr (keeps_ranges) {
      // From the first symbol's start to the last one's end; an empty rule
      // stands, empty, where what lies below it ends.
      reduce_range = length > 0 ? SourceRange{top[1].range.begin, top[length].range.end}
                                : SourceRange{top[0].range.end, top[0].range.end};
    }
    if (more) {
      if (rule.shape & shape_ends_recovery) {
        recovery_countdown = 0;
        settle_shift_limit();
      }
      if (rule.shape & shape_runs_action && !act(rule.rule, top + 1)) return false;
      if (rule.shape & shape_grows && !room_for_one_more()) return false;
    }
    state = tables->goto_state[rule.goto_row + std::size_t{top->state}];
    (++top)->state = static_cast<uint8_t>(state);
    if constexpr (keeps_ranges) top->range = reduce_range;
    return true;
  };
  auto reduce = [&](DirectRule rule) __attribute__((always_inline)) {
    if constexpr (requires { trace_reduce(host, int{}); }) trace_reduce(host, rule.rule);
    if (rule.shape & (shape_runs_action | shape_ends_recovery | shape_grows)) {
      if (rule.shape == (1 | shape_runs_action)) {
        // One symbol, as in every variable use: its value stays and the goto
        // replaces the top state. 2.6% fewer instructions.
        if (!act(rule.rule, top)) return false;
        if constexpr (hints) note_change(top);
        state = tables->goto_state[rule.goto_row + std::size_t{top[-1].state}];
        top->state = static_cast<uint8_t>(state);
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
    if (!reduce(tables->default_reduction[state - lookahead_state_count])) goto overflow;
    goto without_token;
  }

  // ---- read: only here, once the state needs a lookahead token.
read : {
  // Every code has a column, so that the read tests none.
  const int32_t token = scan_token(host);
  column = tables->action[std::ptrdiff_t{token} + 1];
  if constexpr (requires { end_of_input_read(host, ReadConfiguration{}); }) {
    if (token <= 0) {
      end_of_input_read(host, {.below = &bottom()->state,
                               .below_size = static_cast<std::size_t>(top - bottom()) + 1,
                               .below_stride = sizeof(Slot)});
    }
  }
  if constexpr (hints) {
    read_depth = static_cast<std::size_t>(top - bottom());
    window_start = read_depth + 1 > kWindow ? read_depth + 1 - kWindow : 0;
    lowest_changed = read_depth + 1;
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
    ++top;
    top->state = static_cast<uint8_t>(action);
    top->value = token_value(host);
    if constexpr (keeps_ranges) top->range = token_range(host);
    state = static_cast<std::size_t>(action);
    goto without_token;
  }
  // Quiet reductions, the more frequent, are told apart first: 0.8% fewer
  // instructions per source byte on a 2 MB program.
  if (action <= direct_quiet) {
    // ---- reduce, quietly: the goto from the state below replaces the top state.
    if constexpr (hints) note_change(top);
    state = tables->goto_state[action - direct_quiet_base + top[-1].state];
    top->state = static_cast<uint8_t>(state);
    goto reduced;
  }
  if (action > -direct_reduction_count) {
    if (!reduce(tables->rule[-action])) goto overflow;
    goto reduced;
  }
  if (action == direct_accept) return 0;

  // ---- recover: report once, resume at the innermost state that shifts
  // error, and discard tokens until one can be shifted.
  if (recovery_countdown == recovery_shifts) {
    // The end of input is never discarded.
    if (column == direct_column(END_OF_INPUT) || column == direct_column(0)) return 1;
    if constexpr (requires { discarding(host); }) discarding(host);
    goto read;
  }
  if (recovery_countdown == 0) {
    if constexpr (hints) {
      ReadConfiguration at;  // none when the reductions went below the window
      uint8_t window[kWindow];
      if (lowest_changed >= window_start) {
        for (std::size_t d = window_start; d <= read_depth; ++d) {
          window[d - window_start] =
              d < lowest_changed ? bottom()[d].state : kept[d - window_start];
        }
        at = {.below = &bottom()->state,
              .below_size = window_start,
              .below_stride = sizeof(Slot),
              .window = window,
              .window_size = read_depth + 1 - window_start};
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
    if (!room_for_one_more()) goto overflow;
    state = static_cast<std::size_t>(direct_column(ERROR_TOKEN)[top->state]);
  }
  ++top;
  top->state = static_cast<uint8_t>(state);
  top->value = 0;
  if constexpr (requires { error_range(host); }) {
    top->range = error_range(host);
  } else if constexpr (keeps_ranges) {
    top->range = token_range(host);
  }
  goto with_token;

  // ---- default, with the token read: reductions chosen by it, and those
  // of the states without a row they lead to.
reduced:
  if (state >= lookahead_state_count) {
    if (!reduce(tables->default_reduction[state - lookahead_state_count])) goto overflow;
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
