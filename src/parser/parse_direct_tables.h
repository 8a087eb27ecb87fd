// The direct tables that the engine runs on, generated at build time by
// talint_tablegen from grammar_rules and checked there against the
// automaton: an action word per token code and lookahead state, a goto per
// nonterminal and state, and per rule and per state without a row what a
// reduction needs. Quiet reductions (see is_quiet) are folded away, which
// saves 31% of all instructions per source byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/parser/grammar.h"
#include "src/parser/parse_table_layout.h"
#include "src/scanner/token.h"

namespace talint {

// An action word is a state to shift to (0..212), minus an entry of
// direct_rule to reduce by (the rule's own, or one of it with a chain's goto row),
// direct_accept, direct_error, or direct_quiet_base plus the start of a row
// of direct_goto (at most direct_quiet): a quiet reduction, which replaces
// the top state by the goto on that row from the state below it. The base is
// a constant the engine adds within its load of the goto, where
// subtracting the word from one would take instructions of their own: 1.4%
// fewer instructions per source byte on a 2 MB program.
inline constexpr int16_t direct_accept = -1000;
inline constexpr int16_t direct_error = -2000;
inline constexpr int16_t direct_quiet = -3000;
inline constexpr int16_t direct_quiet_base = INT16_MIN;

// The start of the goto row of a quiet reduction's word.
constexpr int quiet_goto_row(int word) { return word - direct_quiet_base; }

// A reduction as the engine makes it. `shape` holds the rule's length and
// these flags:
inline constexpr uint8_t shape_length = 0x07;
inline constexpr uint8_t shape_runs_action = 0x08;    // the rule has an action
inline constexpr uint8_t shape_ends_recovery = 0x10;  // an error rule of a block
inline constexpr uint8_t shape_grows = 0x20;          // an empty rule: its goto needs room
static_assert(max_rule_length <= shape_length);

struct DirectRule {
  uint16_t goto_row;  // start of the row of the rule's left side in direct_goto
  uint8_t shape;
  uint8_t rule;
};

// A column per code that a scanner returns: END_OF_INPUT (-1), which reads
// as the end of input just as 0 does, and the token codes 0..kLastToken. The
// column of code c is action[c + 1] (direct_column), so that a read tests
// no code.
inline constexpr int direct_column_count = kTokenSymbolCount + 1;
inline constexpr int rowless_state_count = state_count - lookahead_state_count;

// The rows of direct_goto: one per nonterminal, then one per chain of quiet
// reductions that a token chooses one after the other (each takes its goto
// from the same state below, so the chain's row gives where it ends), as
// many as the generator finds for this grammar.
inline constexpr int direct_chain_row_count = 9;
inline constexpr int direct_goto_row_count = nonterminal_slot_count + direct_chain_row_count;

// The entries of direct_rule: one per rule, then one per reduction by a rule
// on a token that chooses quiet reductions after it, with the goto row of
// their chain.
inline constexpr int direct_chained_rule_count = 7;
inline constexpr int direct_reduction_count = grammar_rule_count + direct_chained_rule_count;
static_assert(-direct_reduction_count > direct_accept, "reductions fit below accept");

static_assert(state_count <= 256 && grammar_rule_count <= 256,
              "states and rules are stored in a byte");
static_assert(direct_quiet_base + direct_goto_row_count * state_count <= direct_quiet,
              "quiet reductions fit an action word");

// By token first: the column of the token at hand serves every state it meets.
// A column holds the lookahead states, padded to a power of two, so that
// finding one takes a shift: 1.1% fewer instructions.
inline constexpr int direct_column_length = 128;
static_assert(lookahead_state_count <= direct_column_length);

// The tables in one object, so that one base address serves every lookup of
// the parse loop (a position-independent build needs one in a register for
// each object): 2.3% fewer instructions per source byte on a 2 MB program.
struct DirectParseTables {
  // [row * state_count + uncovered state], closed over quiet reductions: the
  // rows of the nonterminals, then those of the chains.
  uint8_t goto_state[direct_goto_row_count * state_count];
  DirectRule rule[direct_reduction_count];
  // The default reduction of each state without a row, from state 104 on.
  DirectRule default_reduction[rowless_state_count];
  // Last, so that the offset of END_OF_INPUT's column, one before code 0's,
  // folds into the address of a read's column: 0.7% fewer instructions.
  int16_t action[direct_column_count][direct_column_length];
};
extern const DirectParseTables direct_tables;

inline constexpr const auto& direct_action = direct_tables.action;
inline constexpr const auto& direct_goto = direct_tables.goto_state;
inline constexpr const auto& direct_rule = direct_tables.rule;
inline constexpr const auto& direct_default = direct_tables.default_reduction;

// The actions on token `code`, from END_OF_INPUT to kLastToken.
inline const int16_t* direct_column(int32_t code) {
  return direct_action[std::ptrdiff_t{code} + 1];
}

}  // namespace talint
