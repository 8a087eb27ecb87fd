// The packed parse tables, generated at build time by talint_tablegen from
// grammar_rules. The generated parse_tables.cc explains the encoding.
#pragma once

#include <cstdint>

#include "generated/parse_table_sizes.h"  // action_vector_length
#include "src/parser/grammar.h"
#include "src/parser/parse_table_layout.h"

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

}  // namespace talint
