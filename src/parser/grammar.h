// The numbered rules of the grammar: the one source from which the table
// generator builds the automaton and from which the engine takes the two
// error rules. Rule numbers are the interface to the semantic actions.
#pragma once

#include <array>
#include <cstdint>

namespace talint {

inline constexpr int grammar_rule_count = 133;        // rules 0..132; 0 is the augmented rule
inline constexpr int grammar_nonterminal_count = 51;  // nonterminals 1..51; 0 is the start symbol
inline constexpr int max_rule_length = 7;

// A right-hand symbol is a token code (>= 0; a single character is its own
// code) or minus a nonterminal number.
struct GrammarRule {
  int16_t number;
  int16_t lhs;
  int16_t length;
  std::array<int16_t, max_rule_length> rhs;
  const char* text;  // "lhs -> symbols", as the rule is written in grammar.cc
};

// Indexed by rule number. Rule 0 is start -> program; the end of input that
// follows program is the lookahead of the start item, not a symbol of it.
extern const GrammarRule grammar_rules[grammar_rule_count];

// Indexed by nonterminal number; 0 is "start".
extern const std::array<const char*, grammar_nonterminal_count + 1> nonterminal_names;

// The two error rules of a block; reducing either ends error recovery.
inline constexpr int rule_block_error_close = 55;   // block -> "{" error "}"
inline constexpr int rule_block_error_resume = 56;  // block -> "{" error ";" statement_list "}"

}  // namespace talint
