// The automaton before the quiet reductions are folded away: one action per
// state and token code, one goto per state and nonterminal. Generated beside
// the direct tables and linked only into the tests, which run the parse on
// it step by step.
#pragma once

#include <cstdint>

#include "src/parser/parse_table_layout.h"
#include "src/scanner/token.h"

namespace talint {

// dense_action entries: 0..212 shift to that state; dense_accept; a rule r
// to reduce by as dense_reduce_base + r; error_action.
inline constexpr int16_t dense_accept = 999;
inline constexpr int16_t dense_reduce_base = 1000;

extern const int16_t dense_action[state_count][kTokenSymbolCount];

// dense_goto entries: the target state, or -1 where the state has no
// transition on the nonterminal.
extern const int16_t dense_goto[state_count][nonterminal_slot_count];

}  // namespace talint
