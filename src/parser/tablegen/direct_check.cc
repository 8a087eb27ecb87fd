// The folded tables against the automaton taken one step at a time: from
// every state that reads a lookahead, on every token code, above every state
// that can lie below it, the engine's one step on the folded tables must
// leave the same stack as the automaton's action followed by its quiet
// reductions, and every goto the same state.
#include <set>

#include "src/parser/grammar.h"
#include "src/parser/parse_automaton_dense.h"
#include "src/parser/tablegen/direct_tables.h"

namespace talint::tablegen {

namespace {

using Stack = std::vector<int>;

// What comes after a step: a token is consumed (shift), a reduction that the
// engine makes is due (reduce), only the stack changed (quiet), or the parse
// ends or fails.
struct Outcome {
  enum Kind { shift, reduce, quiet, accept, error, broken } kind;
  int rule = 0;
  Stack stack;
  bool operator==(const Outcome&) const = default;
};

std::string describe(const Outcome& o) {
  static const char* const kinds[] = {"shift",  "reduce", "quiet reduction",
                                      "accept", "error",  "no such step"};
  std::string text = kinds[o.kind];
  if (o.kind == Outcome::reduce) text += " by rule " + std::to_string(o.rule);
  text += ", stack";
  for (int state : o.stack) text += " " + std::to_string(state);
  return text;
}

std::string describe_token(int column) {
  if (column == 0) return "END_OF_INPUT";
  const int code = column - 1;
  if (const char* name = token_name(code)) return std::string("token ") + name;
  if (code >= 0x21 && code <= 0x7E)
    return "token '" + std::string(1, static_cast<char>(code)) + "'";
  return "token " + std::to_string(code);
}

// The automaton's quiet default reductions of states without a row, one at a
// time: each pops its one symbol and takes the goto from the state below.
void settle(const DenseAutomaton& t, Outcome& o) {
  for (int step = 0; step <= state_count; ++step) {
    const int top = o.stack.back();
    if (top < lookahead_state_count) return;
    const int rule = t.default_action[top];
    if (rule <= 0 || !is_quiet(grammar_rules[rule])) return;
    o.stack.pop_back();
    const int target = t.dense_goto[o.stack.back()][grammar_rules[rule].lhs];
    if (target < 0) break;
    o.stack.push_back(target);
  }
  o.kind = Outcome::broken;
}

// The automaton's action in `state` on `column`.
int dense_action_on(const DenseAutomaton& t, int state, int column) {
  return t.dense_action[state][column == 0 ? 0 : column - 1];
}

// The rule of a quiet reduction that the automaton's action is, or 0.
int quiet_rule(int dense) {
  if (dense < dense_reduce_base) return 0;
  const int rule = dense - dense_reduce_base;
  return is_quiet(grammar_rules[rule]) ? rule : 0;
}

// The goto on `lhs` from `below`, which lies under the top of o.stack, in
// place of the top, then each quiet reduction that the token of `column`
// chooses after it: each pops the top state alone, so all take their goto
// from `below`.
void goto_and_quiet_chain(const DenseAutomaton& t, Outcome& o, int below, int lhs, int column) {
  for (int step = 0; lhs > 0 && step <= state_count; ++step) {
    o.stack.pop_back();
    const int target = t.dense_goto[below][lhs];
    if (target < 0) {
      o.kind = Outcome::broken;
      return;
    }
    o.stack.push_back(target);
    settle(t, o);
    if (o.kind == Outcome::broken || o.stack.back() >= lookahead_state_count) return;
    const int next = quiet_rule(dense_action_on(t, o.stack.back(), column));
    lhs = next > 0 ? grammar_rules[next].lhs : 0;
  }
}

// The automaton's action in `state` on `column`, above `below`, and for a
// quiet reduction those that the same token chooses after it.
Outcome step_by_step(const DenseAutomaton& t, int below, int state, int column) {
  const int dense = dense_action_on(t, state, column);
  Outcome o{Outcome::shift, 0, {below, state}};
  if (dense == dense_accept) {
    o.kind = Outcome::accept;
  } else if (dense < 0) {
    o.kind = Outcome::error;
  } else if (dense < dense_accept) {
    o.stack.push_back(dense);
    settle(t, o);
  } else {
    o.rule = dense - dense_reduce_base;
    const GrammarRule& r = grammar_rules[o.rule];
    if (!is_quiet(r)) {
      o.kind = Outcome::reduce;
      return o;
    }
    o.kind = Outcome::quiet;
    o.rule = 0;
    goto_and_quiet_chain(t, o, below, r.lhs, column);
  }
  return o;
}

// The engine's step on the folded tables.
Outcome folded(const DirectTables& d, int below, int state, int column) {
  const int word = d.action[column][state];
  Outcome o{Outcome::shift, 0, {below, state}};
  if (word >= 0) {
    o.stack.push_back(word);
  } else if (word <= direct_quiet) {
    const int row = quiet_goto_row(word);
    o.kind = Outcome::quiet;
    o.stack.pop_back();
    if (row < 0 || row % state_count != 0 || row >= static_cast<int>(d.goto_state.size())) {
      o.kind = Outcome::broken;
      return o;
    }
    o.stack.push_back(d.goto_state[row + below]);
  } else if (word == direct_accept) {
    o.kind = Outcome::accept;
  } else if (word == direct_error) {
    o.kind = Outcome::error;
  } else if (static_cast<std::size_t>(-word) < d.rule.size()) {
    o.kind = Outcome::reduce;
    o.rule = d.rule[static_cast<std::size_t>(-word)].rule;
  } else {
    o.kind = Outcome::broken;
  }
  return o;
}

bool same_rule(const DirectRule& a, const DirectRule& b) {
  return a.goto_row == b.goto_row && a.shape == b.shape && a.rule == b.rule;
}

}  // namespace

std::vector<std::string> check_direct_tables(const DirectTables& d, const DenseAutomaton& t) {
  std::vector<std::string> problems;
  auto mismatch = [&](const std::string& where, const Outcome& a, const Outcome& b) {
    problems.push_back(where + ": the folded tables give " + describe(a) + "; step by step, " +
                       describe(b));
  };

  // The states that can lie just below each state: those with a transition into it.
  std::vector<std::set<int>> below(state_count);
  for (int p = 0; p < state_count; ++p) {
    for (int token = 0; token < kTokenSymbolCount; ++token) {
      const int a = t.dense_action[p][token];
      if (a >= 0 && a < state_count) below[a].insert(p);
    }
    for (int nonterminal = 1; nonterminal < nonterminal_slot_count; ++nonterminal) {
      if (t.dense_goto[p][nonterminal] >= 0) below[t.dense_goto[p][nonterminal]].insert(p);
    }
  }

  for (int state = 0; state < lookahead_state_count; ++state) {
    for (int p : below[state]) {
      for (int column = 0; column < direct_column_count; ++column) {
        const Outcome a = folded(d, p, state, column);
        const Outcome b = step_by_step(t, p, state, column);
        if (!(a == b)) {
          mismatch("state " + std::to_string(state) + " on " + describe_token(column) +
                       " above state " + std::to_string(p),
                   a, b);
        }
      }
    }
  }

  for (int nonterminal = 1; nonterminal < nonterminal_slot_count; ++nonterminal) {
    for (int p = 0; p < state_count; ++p) {
      const int target = t.dense_goto[p][nonterminal];
      if (target < 0) continue;
      Outcome a{Outcome::quiet, 0, {p, d.goto_state[nonterminal * state_count + p]}};
      Outcome b{Outcome::quiet, 0, {p, target}};
      settle(t, b);
      if (!(a == b)) {
        mismatch(std::string("the goto on ") + nonterminal_names[nonterminal] + " from state " +
                     std::to_string(p),
                 a, b);
      }
    }
  }

  for (int rule = 0; rule < grammar_rule_count; ++rule) {
    const GrammarRule& r = grammar_rules[rule];
    const DirectRule& got = d.rule[rule];
    const int flags = (has_action(r) ? shape_runs_action : 0) |
                      (r.ends_recovery ? shape_ends_recovery : 0) |
                      (r.length == 0 ? shape_grows : 0);
    if (got.goto_row != r.lhs * state_count || got.shape != (r.length | flags) ||
        got.rule != rule) {
      problems.push_back("the reduction by rule " + std::to_string(rule) + " (" + r.text +
                         ") does not pop its right side, take its left side's gotos and "
                         "carry its flags");
    }
  }
  // A reduction that a token chooses goes, from every state it can uncover,
  // where the automaton's goto and the quiet reductions that the token then
  // chooses lead; and it is the rule's own reduction but for its goto row.
  for (int column = 0; column < direct_column_count; ++column) {
    for (int state = 0; state < lookahead_state_count; ++state) {
      const int word = d.action[column][state];
      if (word >= 0 || word <= direct_quiet || static_cast<std::size_t>(-word) >= d.rule.size()) {
        continue;
      }
      const DirectRule& entry = d.rule[static_cast<std::size_t>(-word)];
      const GrammarRule& r = grammar_rules[entry.rule];
      const std::string where = "the reduction by rule " + std::to_string(entry.rule) + " on " +
                                describe_token(column) + " in state " + std::to_string(state);
      if (entry.shape != d.rule[entry.rule].shape) {
        problems.push_back(where + " does not carry the rule's flags");
      }
      for (int uncovered = 0; uncovered < state_count; ++uncovered) {
        if (t.dense_goto[uncovered][r.lhs] < 0) continue;
        const std::size_t row = entry.goto_row + static_cast<std::size_t>(uncovered);
        if (row >= d.goto_state.size()) {
          problems.push_back(where + " has a goto row past the table");
          break;
        }
        Outcome a{Outcome::quiet, 0, {uncovered, d.goto_state[row]}};
        Outcome b{Outcome::quiet, 0, {uncovered, -1}};
        goto_and_quiet_chain(t, b, uncovered, r.lhs, column);
        if (!(a == b)) mismatch(where + " from state " + std::to_string(uncovered), a, b);
      }
    }
  }

  if (d.rule.size() != direct_reduction_count) {
    problems.push_back("the reductions take " + std::to_string(d.rule.size()) +
                       " entries of the rule table, but direct_reduction_count is " +
                       std::to_string(direct_reduction_count));
  }
  const std::size_t chains = d.goto_state.size() / state_count - nonterminal_slot_count;
  if (chains != direct_chain_row_count) {
    problems.push_back("the chains of quiet reductions take " + std::to_string(chains) +
                       " goto rows, but direct_chain_row_count is " +
                       std::to_string(direct_chain_row_count));
  }
  for (int state = lookahead_state_count; state < state_count; ++state) {
    const int rule = t.default_action[state];
    if (rule <= 0) {
      problems.push_back("state " + std::to_string(state) + " has no row and no reduction");
    } else if (!same_rule(d.default_reduction[state - lookahead_state_count], d.rule[rule])) {
      problems.push_back("state " + std::to_string(state) + " does not reduce by rule " +
                         std::to_string(rule));
    }
  }
  return problems;
}

}  // namespace talint::tablegen
