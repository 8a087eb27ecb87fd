// The packed parse tables, generated at build time by talint_tablegen from
// grammar_rules, and their lookups. The generated parse_tables.cc explains
// the encoding. The engine runs on the direct tables made from the same
// automaton; the packed ones are checked against it by the tests.
#pragma once

#include <cstdint>

#include "generated/parse_table_sizes.h"  // action_vector_length
#include "src/parser/grammar.h"
#include "src/parser/parse_table_layout.h"
#include "src/scanner/token.h"

namespace talint {

extern const int16_t action_vector[action_vector_length];
extern const int16_t state_row[lookahead_state_count];
extern const int16_t shared_row[shared_row_state_count];
extern const int16_t default_action[state_count];
extern const int16_t accessing_symbol[state_count + 2];
extern const int16_t goto_row[nonterminal_slot_count];
extern const int16_t default_goto[nonterminal_slot_count];
extern const uint8_t rule_lhs[grammar_rule_count];
extern const uint8_t rule_length[grammar_rule_count];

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

}  // namespace talint
