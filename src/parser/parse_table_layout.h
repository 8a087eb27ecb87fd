// The shape of the parse tables that the generator must reach and that the
// engine relies on: the three bands of states and the encoding of entries.
#pragma once

#include <cstdint>

#include "src/parser/grammar.h"

namespace talint {

inline constexpr int state_count = 213;
inline constexpr int shared_row_state_count = 35;  // states 0..34: own row of markers + shared row
inline constexpr int lookahead_state_count = 104;  // states 0..103 read a lookahead
inline constexpr int start_state = 104;            // first of the states that only reduce
inline constexpr int accept_state = 35;            // reached from the start state on program
inline constexpr int nonterminal_slot_count = grammar_nonterminal_count + 1;

// action_vector entries: 0..212 a state (a shift, or a goto), accept_entry,
// take_default_marker + t, or empty_entry.
inline constexpr int16_t accept_entry = 213;
inline constexpr int16_t take_default_marker = 16384;
inline constexpr int16_t empty_entry = 32767;

// accessing_symbol of the start state, which no transition enters.
inline constexpr int16_t no_accessing_symbol = 32767;

// Words of accessing_symbol after the states: the accept entry's row check
// and its action (0, accept).
inline constexpr int accept_check_word = state_count;
inline constexpr int accept_action_word = state_count + 1;

// default_action: a rule above 0 to reduce by, 0 accept, below 0 error.
inline constexpr int16_t error_action = -1;

}  // namespace talint
