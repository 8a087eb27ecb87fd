// The shape of the parse tables that the generator must reach and that the
// engine relies on: the states that read a lookahead, numbered first, and
// those that only reduce.
#pragma once

#include <cstdint>

#include "src/parser/grammar.h"

namespace talint {

inline constexpr int state_count = 213;
inline constexpr int lookahead_state_count = 104;  // states 0..103 read a lookahead
inline constexpr int start_state = 104;            // first of the states that only reduce
inline constexpr int nonterminal_slot_count = grammar_nonterminal_count + 1;

// A state's default action: a rule above 0 to reduce by, or error.
inline constexpr int16_t error_action = -1;

}  // namespace talint
