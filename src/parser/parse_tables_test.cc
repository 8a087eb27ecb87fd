// The packed tables against the automaton they were packed from.
#include "src/parser/parse_tables.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "src/parser/parse_automaton_dense.h"

namespace talint {
namespace {

// The same encoding as dense_action, for comparison and printing.
int16_t as_dense(const ParseAction& a) {
  switch (a.kind) {
    case ParseAction::shift:
      return static_cast<int16_t>(a.value);
    case ParseAction::reduce:
      return static_cast<int16_t>(dense_reduce_base + a.value);
    case ParseAction::accept:
      return dense_accept;
    case ParseAction::error:
      break;
  }
  return error_action;
}

TEST(ParseTablesTest, EveryStateAndTokenCodeGetsTheAutomatonsAction) {
  for (int state = 0; state < state_count; ++state) {
    for (int token = 0; token < kTokenSymbolCount; ++token) {
      const int16_t packed = as_dense(find_action(state, token));
      ASSERT_EQ(packed, dense_action[state][token])
          << "state " << state << " token " << token << ": packed " << packed << ", automaton "
          << dense_action[state][token];
    }
  }
}

TEST(ParseTablesTest, EveryGotoOfTheAutomatonIsFound) {
  int transitions = 0;
  for (int state = 0; state < state_count; ++state) {
    for (int nonterminal = 1; nonterminal < nonterminal_slot_count; ++nonterminal) {
      const int16_t expected = dense_goto[state][nonterminal];
      if (expected < 0) continue;
      ++transitions;
      ASSERT_EQ(find_goto(nonterminal, state), expected)
          << "goto from state " << state << " on " << nonterminal_names[nonterminal] << ": packed "
          << find_goto(nonterminal, state) << ", automaton " << expected;
    }
  }
  EXPECT_GT(transitions, 0);
}

// Codes that no scanner produces find no shift anywhere, and the lookup never
// leaves the tables for them. No state shifts the byte 1, so its action is
// the state's default.
TEST(ParseTablesTest, CodesBeyondTheTokensTakeTheDefault) {
  for (int state = 0; state < state_count; ++state) {
    for (int32_t token : {kTokenSymbolCount, 300, 16384 + 294, 32767, 65535, 1 << 30, INT32_MAX}) {
      EXPECT_EQ(as_dense(find_action(state, token)), dense_action[state][1])
          << "state " << state << " token " << token;
    }
  }
}

// The packed lookups index by table values without checking them; these hold for
// every entry.
TEST(ParseTablesTest, TableValuesStayInsideTheTables) {
  for (int16_t a : action_vector) {
    const bool valid = (a >= 0 && a <= accept_entry) ||
                       (a >= take_default_marker && a <= take_default_marker + kLastToken) ||
                       a == empty_entry;
    EXPECT_TRUE(valid) << a;
  }
  for (int nonterminal = 0; nonterminal < nonterminal_slot_count; ++nonterminal) {
    EXPECT_GE(default_goto[nonterminal], 0);
    EXPECT_LT(default_goto[nonterminal], state_count);
  }
  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    EXPECT_LT(rule_lhs[rule], nonterminal_slot_count);
    EXPECT_LE(rule_length[rule], max_rule_length);
  }
  EXPECT_EQ(default_action[start_state], 6);
  EXPECT_EQ(accessing_symbol[accept_check_word], state_row[accept_state]);
  EXPECT_EQ(accessing_symbol[accept_action_word], 0);
}

}  // namespace
}  // namespace talint
