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
// and, if it likes, one more:
//   bool has_action(const Host&, int rule)
//                                        false for the rules whose run_action does
//                                        nothing, the same for every host of the type;
//                                        the engine then leaves out those calls
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/parser/grammar.h"
#include "src/parser/parse_tables.h"
#include "src/scanner/token.h"

namespace talint {

// The most states the stack holds; the stacks start with room for
// parse_stack_start and double when full, so a shallow parse stays small.
inline constexpr int parse_stack_depth = 1'000'000;
inline constexpr int parse_stack_start = 200;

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

// ---- direct tables
// The engine runs on the packed tables expanded once, by the lookups above,
// into direct ones: an action word per token code and lookahead state, a
// target per nonterminal and state, and per rule and per state without a row
// what a reduction needs. An action word is a state to shift to (0..212),
// minus a rule to reduce by, direct_accept, direct_error, or, for a quiet
// reduction (below), direct_quiet minus the goto row of the rule's left side.
//
// A quiet reduction is one by a rule of one symbol that has no action (for
// the host at hand) and ends no recovery: it only replaces the top state, on
// top of the same state below, by the goto on the rule's left side, and the
// value stays. Where a lookahead token chooses one, its action word carries
// the goto row itself. And gotos and shifts are closed over the quiet default
// reductions of states without a row: their target is taken to the end of
// such a chain, so the states in between are never pushed. The stack, the
// values, the actions and the reading of tokens are what they would be step
// by step.
inline constexpr int16_t direct_accept = -1000;
inline constexpr int16_t direct_error = -2000;
inline constexpr int16_t direct_quiet = -3000;
// A reduction's rule, as the engine needs it. `shape` holds the rule's length
// and these flags:
inline constexpr uint8_t shape_length = 0x07;
inline constexpr uint8_t shape_runs_action = 0x08;    // the host has an action for it
inline constexpr uint8_t shape_ends_recovery = 0x10;  // one of the two error rules of a block
inline constexpr uint8_t shape_no_reduction = 0x80;   // in default_reduce: no default reduction
static_assert(max_rule_length <= shape_length);

struct DirectRule {
  uint16_t goto_row;  // offset of the row of the rule's left side in goto_state
  uint8_t shape;
  uint8_t rule;
};

struct DirectTables {
  // The last column serves every code beyond the tokens, which takes the default.
  // By token first: the column of the token at hand serves every state it meets.
  int16_t action[kTokenSymbolCount + 1][lookahead_state_count];
  int16_t default_action[state_count];
  DirectRule default_reduce[state_count];
  uint8_t goto_state[nonterminal_slot_count * state_count];  // [nonterminal][state]
  DirectRule rule[grammar_rule_count];
};
static_assert(state_count <= 256 && grammar_rule_count <= 256,
              "states and rules are stored in a byte");
static_assert(direct_quiet - nonterminal_slot_count * state_count > INT16_MIN,
              "quiet reductions fit an action word");

inline int16_t direct_word(const ParseAction& a) {
  switch (a.kind) {
    case ParseAction::shift:
      return static_cast<int16_t>(a.value);
    case ParseAction::reduce:
      return static_cast<int16_t>(-a.value);
    case ParseAction::accept:
      return direct_accept;
    case ParseAction::error:
      break;
  }
  return direct_error;
}

// `runs_action(rule)` tells whether a reduction by the rule calls run_action.
template <class RunsAction>
DirectTables make_direct_tables(RunsAction runs_action) {
  DirectTables t;
  for (int token = 0; token <= kTokenSymbolCount; ++token) {
    for (int state = 0; state < lookahead_state_count; ++state) {
      t.action[token][state] = direct_word(find_action(state, token));
    }
  }
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    uint8_t shape = rule_length[rule];
    if (runs_action(rule)) shape |= shape_runs_action;
    if (rule == rule_block_error_close || rule == rule_block_error_resume)
      shape |= shape_ends_recovery;
    t.rule[rule] = {static_cast<uint16_t>(rule_lhs[rule] * state_count), shape,
                    static_cast<uint8_t>(rule)};
  }
  for (int state = 0; state < state_count; ++state) {
    const ParseAction a = parse_detail::decode(default_action[state]);
    t.default_action[state] = direct_word(a);
    t.default_reduce[state] =
        a.kind == ParseAction::reduce ? t.rule[a.value] : DirectRule{0, shape_no_reduction, 0};
  }
  // A quiet reduction: the default of a state without a row, by a rule of one
  // symbol that has no action and ends no recovery (shape exactly 1).
  auto reduces_quietly = [&](int state) {
    return state >= lookahead_state_count && t.default_reduce[state].shape == 1;
  };
  for (int nonterminal = 0; nonterminal < nonterminal_slot_count; ++nonterminal) {
    for (int below = 0; below < state_count; ++below) {
      int target = find_goto(nonterminal, below);
      for (int step = 0; step < state_count && reduces_quietly(target); ++step) {
        target = find_goto(rule_lhs[t.default_reduce[target].rule], below);
      }
      t.goto_state[nonterminal * state_count + below] = static_cast<uint8_t>(target);
    }
  }
  for (auto& column : t.action) {
    for (int state = 0; state < lookahead_state_count; ++state) {
      int16_t& word = column[state];
      if (word >= 0 && reduces_quietly(word)) {
        word = t.goto_state[t.default_reduce[word].goto_row + state];
      } else if (word < 0 && word > direct_accept && t.rule[-word].shape == 1) {
        word = static_cast<int16_t>(direct_quiet - t.rule[-word].goto_row);
      }
    }
  }
  return t;
}

// The direct tables for a type of host, built at its first parse.
template <class Host>
const DirectTables& direct_tables(const Host& host) {
  static const DirectTables tables = make_direct_tables([&](int rule) {
    if constexpr (requires { has_action(host, rule); }) {
      return has_action(host, rule);
    } else {
      return true;
    }
  });
  return tables;
}

// The two stacks of a parse, on the heap. values[i] belongs to states[i];
// values[0] is unused, and the entry past the top is what an empty rule
// takes as its $1, which nothing reads. The place past the last state holds
// end_mark, which no state number equals: a push that finds it above the top
// grows the stacks first, so the parse loop keeps no capacity of its own.
inline constexpr uint8_t end_mark = 0xFF;
static_assert(state_count <= end_mark, "a state number never equals the end mark");

struct ParseStacks {
  std::vector<uint8_t> states;
  std::vector<int32_t> values;
};

// Gives the stacks room for `room` states, keeping what they hold.
inline void resize_stacks(ParseStacks& stacks, std::size_t room) {
  if (!stacks.states.empty()) stacks.states.back() = 0;
  // One stack after the other, so that the old and new copies of both are
  // never held at once.
  stacks.states.reserve(room + 1);
  stacks.states.resize(room + 1);
  stacks.states.back() = end_mark;
  stacks.values.reserve(room + 1);
  stacks.values.resize(room + 1);
}

// Where the tops of the stacks are after they have grown.
struct StackTops {
  uint8_t* top;
  int32_t* value_top;
};

// Doubles the room of both stacks, up to parse_stack_depth states, and
// returns where their tops are now; `top` is the current one, just below
// the end mark. At the bound it returns a null top. Out of line, since it is
// rare.
[[gnu::noinline]] inline StackTops grow(ParseStacks& stacks, const uint8_t* top) {
  const std::ptrdiff_t depth = top - stacks.states.data();
  const std::size_t room = stacks.states.size() - 1;
  if (room >= parse_stack_depth) return {nullptr, nullptr};
  resize_stacks(stacks, room * 2 < parse_stack_depth ? room * 2 : parse_stack_depth);
  return {stacks.states.data() + depth, stacks.values.data() + depth};
}

// Returns 0 when the input was accepted, 1 when the parse gave up after a
// syntax error, 2 when the state stack overflowed.
template <class Host>
int parse_program(Host& host) {
  const DirectTables& t = direct_tables(host);
  ParseStacks stacks;
  resize_stacks(stacks, parse_stack_start);
  uint8_t* top = stacks.states.data();        // the current state
  int32_t* value_top = stacks.values.data();  // its value
  std::size_t state = start_state;            // always *top
  *top = static_cast<uint8_t>(state);
  const int16_t* column = t.action[0];  // the actions on the lookahead token
  int recovery_countdown = 0;
  int32_t action;
  DirectRule r;

  // ---- grow: room for one more state above a full stack; false at the bound.
  auto make_room = [&] {
    const StackTops tops = grow(stacks, top);
    if (tops.top == nullptr) return false;
    top = tops.top;
    value_top = tops.value_top;
    return true;
  };

  // ---- reduce: action, pop, goto. The tables guarantee that the right
  // side is on the stack above the bottom state. False on overflow. Inlined
  // at each of its uses: called, it would keep the stack tops in memory.
  auto reduce = [&](const DirectRule rule) __attribute__((always_inline)) {
    if (rule.shape == 1) {
      // A rule of one symbol and no action: its value, $1, stays as the
      // value of the nonterminal, and the goto replaces the top state.
      state = t.goto_state[rule.goto_row + std::size_t{top[-1]}];
      *top = static_cast<uint8_t>(state);
      return true;
    }
    if (rule.shape == (1 | shape_runs_action)) {
      // The same, with the rule's action first.
      run_action(host, rule.rule, value_top);
      state = t.goto_state[rule.goto_row + std::size_t{top[-1]}];
      *top = static_cast<uint8_t>(state);
      return true;
    }
    const std::size_t length = rule.shape & shape_length;
    const int32_t* rhs = value_top + 1 - length;
    const int32_t reduce_value = rhs[0];
    if (rule.shape & shape_ends_recovery) [[unlikely]]
      recovery_countdown = 0;
    if (rule.shape & shape_runs_action) run_action(host, rule.rule, rhs);
    top -= length;
    value_top -= length;
    if (top[1] == end_mark && !make_room()) [[unlikely]]
      return false;
    state = t.goto_state[rule.goto_row + std::size_t{*top}];
    *++top = static_cast<uint8_t>(state);
    *++value_top = reduce_value;
    return true;
  };

  // Two copies of the loop: before the state's lookahead token has been read
  // and after. Reductions keep to the copy they started in.
no_token:
  if (state >= lookahead_state_count) {
    // ---- default: a state without a row reduces without reading a token.
    r = t.default_reduce[state];
    if (!(r.shape & shape_no_reduction)) {
      if (!reduce(r)) goto overflow;
      goto no_token;
    }
  }

  // ---- read: only here, once the state needs a lookahead token.
  {
    const int32_t token = scan_token(host);
    auto code = static_cast<uint32_t>(token);
    if (code > kLastToken) [[unlikely]]
      code = token <= 0 ? 0 : kTokenSymbolCount;
    column = t.action[code];
  }

token_read:
  if (state >= lookahead_state_count) {
    r = t.default_reduce[state];
    if (!(r.shape & shape_no_reduction)) {
      if (!reduce(r)) goto overflow;
      goto token_read;
    }
    action = t.default_action[state];
  } else {
    action = column[state];
  }
  if (action >= 0) {
    // ---- shift
    if (top[1] == end_mark && !make_room()) [[unlikely]]
      goto overflow;
    *++top = static_cast<uint8_t>(action);
    *++value_top = token_value(host);
    state = static_cast<std::size_t>(action);
    if (recovery_countdown > 0) --recovery_countdown;
    goto no_token;
  }
  if (action <= direct_quiet) {
    // A quiet reduction in a state with a row: the goto replaces the top state.
    state = t.goto_state[static_cast<std::size_t>(direct_quiet - action) + std::size_t{top[-1]}];
    *top = static_cast<uint8_t>(state);
    goto token_read;
  }
  if (action == direct_accept) return 0;
  if (action != direct_error) {
    if (!reduce(t.rule[-action])) goto overflow;
    goto token_read;
  }

  // ---- recover: report once, resume at the innermost state that shifts
  // error, and discard tokens until one can be shifted.
  if (recovery_countdown == 3) {
    if (column == t.action[0]) return 1;  // the end of input is never discarded
    goto no_token;
  }
  if (recovery_countdown == 0) report_syntax_error(host, "syntax error");
  recovery_countdown = 3;
  for (ParseAction error_shift = find_action(*top, ERROR_TOKEN);;
       error_shift = find_action(*top, ERROR_TOKEN)) {
    if (error_shift.kind == ParseAction::shift) {
      if (top[1] == end_mark && !make_room()) goto overflow;
      state = static_cast<std::size_t>(error_shift.value);
      *++top = static_cast<uint8_t>(state);
      *++value_top = 0;
      goto token_read;
    }
    if (top == stacks.states.data()) return 1;
    --top;
    --value_top;
  }

overflow:
  report_syntax_error(host, "parser stack overflow");
  return 2;
}

}  // namespace talint
