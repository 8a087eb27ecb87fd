#include "src/parser/tablegen/direct_tables.h"

#include <algorithm>

#include "src/parser/grammar.h"
#include "src/parser/parse_automaton_dense.h"

namespace talint::tablegen {

namespace {

DirectRule direct_rule_of(int rule) {
  const GrammarRule& r = grammar_rules[rule];
  auto shape = static_cast<uint8_t>(r.length);
  if (has_action(r)) shape |= shape_runs_action;
  if (r.ends_recovery) shape |= shape_ends_recovery;
  if (r.length == 0) shape |= shape_grows;
  return {static_cast<uint16_t>(r.lhs * state_count), shape, static_cast<uint8_t>(rule)};
}

}  // namespace

DirectTables fold_direct_tables(const DenseAutomaton& t) {
  DirectTables d;
  for (int rule = 0; rule < grammar_rule_count; ++rule) d.rule.push_back(direct_rule_of(rule));

  // A state without a row whose default reduction is quiet: whatever enters
  // it goes on at once to the goto on the rule's left side.
  auto reduces_quietly = [&](int state) {
    return state >= lookahead_state_count && t.default_action[state] > 0 &&
           is_quiet(grammar_rules[t.default_action[state]]);
  };
  // A goto the automaton lacks is never taken; it gets the nonterminal's
  // most frequent target.
  auto plain_goto = [&](int nonterminal, int below) {
    const int target = t.dense_goto[below][nonterminal];
    return target >= 0 ? target : t.default_goto[nonterminal];
  };
  d.goto_state.assign(nonterminal_slot_count * state_count, 0);
  for (int nonterminal = 0; nonterminal < nonterminal_slot_count; ++nonterminal) {
    for (int below = 0; below < state_count; ++below) {
      int target = plain_goto(nonterminal, below);
      for (int step = 0; step < state_count && reduces_quietly(target); ++step) {
        target = plain_goto(grammar_rules[t.default_action[target]].lhs, below);
      }
      d.goto_state[nonterminal * state_count + below] = target;
    }
  }

  d.action.assign(direct_column_count, std::vector<int>(lookahead_state_count));
  for (int column = 0; column < direct_column_count; ++column) {
    for (int state = 0; state < lookahead_state_count; ++state) {
      // END_OF_INPUT is read as the end of input, code 0.
      const int dense = t.dense_action[state][column == 0 ? 0 : column - 1];
      int& word = d.action[column][state];
      if (dense == dense_accept) {
        word = direct_accept;
      } else if (dense == error_action) {
        word = direct_error;
      } else if (dense < dense_accept) {
        // A shift into a quiet reduction goes on to its goto from here.
        word = reduces_quietly(dense)
                   ? d.goto_state[d.rule[t.default_action[dense]].goto_row + state]
                   : dense;
      } else {
        const int rule = dense - dense_reduce_base;
        word = is_quiet(grammar_rules[rule]) ? direct_quiet_base + d.rule[rule].goto_row : -rule;
      }
    }
  }

  // A quiet reduction chosen by a token leaves the state below as it was, so
  // that when the token chooses another quiet reduction in the state it leads
  // to, that one takes the goto from the same state: the chain, which depends
  // only on the token and the first left side, gets a goto row of its own
  // that ends where the chain does. So does the goto of a reduction by a rule
  // that the token chooses, which the quiet ones after it take from the same
  // uncovered state: the reduction gets an entry of its own in the rule table,
  // with that row, after those of the rules. Rows and entries alike are made
  // once.
  const std::vector<std::vector<int>> plain_action = d.action;
  std::vector<int> chain_row_of(direct_column_count * nonterminal_slot_count, -1);
  auto chain_row = [&](int column, int first) {
    int& row = chain_row_of[column * nonterminal_slot_count + first];
    if (row >= 0) return row;
    std::vector<int> ends(state_count);
    for (int below = 0; below < state_count; ++below) {
      int target = d.goto_state[first * state_count + below];
      for (int step = 0; step < state_count && target < lookahead_state_count; ++step) {
        const int next = plain_action[column][target];
        if (next > direct_quiet) break;
        target = d.goto_state[quiet_goto_row(next) + below];
      }
      ends[below] = target;
    }
    const int rows = static_cast<int>(d.goto_state.size()) / state_count;
    auto same_as = [&](int r) {
      return std::equal(ends.begin(), ends.end(), d.goto_state.begin() + r * state_count);
    };
    row = same_as(first) ? first : rows;
    for (int r = 0; r < rows && row == rows; ++r) {
      if (same_as(r)) row = r;
    }
    if (row == rows) d.goto_state.insert(d.goto_state.end(), ends.begin(), ends.end());
    return row;
  };
  for (int column = 0; column < direct_column_count; ++column) {
    for (int state = 0; state < lookahead_state_count; ++state) {
      int& word = d.action[column][state];
      if (word <= direct_quiet) {
        word =
            direct_quiet_base + chain_row(column, quiet_goto_row(word) / state_count) * state_count;
      } else if (word < 0 && -word < grammar_rule_count) {
        const DirectRule plain = d.rule[-word];
        const int lhs = plain.goto_row / state_count;
        const int row = chain_row(column, lhs);
        if (row == lhs) continue;
        const DirectRule chained{static_cast<uint16_t>(row * state_count), plain.shape, plain.rule};
        std::size_t entry = grammar_rule_count;
        while (entry < d.rule.size() && !(d.rule[entry].goto_row == chained.goto_row &&
                                          d.rule[entry].rule == chained.rule)) {
          ++entry;
        }
        if (entry == d.rule.size()) d.rule.push_back(chained);
        word = -static_cast<int>(entry);
      }
    }
  }

  // Every state without a row has a default reduction; the check reports one without.
  for (int state = lookahead_state_count; state < state_count; ++state) {
    const int rule = t.default_action[state];
    d.default_reduction.push_back(rule > 0 ? d.rule[rule] : DirectRule{0, 0, 0});
  }
  return d;
}

}  // namespace talint::tablegen
