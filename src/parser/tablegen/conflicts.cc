/*
 * Walks the automaton's states, collects the tokens on which a reduction competes with a shift or
 * with another reduction, and turns whatever departs from a short list of accepted shift/reduce
 * conflicts into sentences. The list is matched by token and rule number, so it has to follow the
 * grammar's rule numbering. An empty result means that each accepted conflict occurs exactly once
 * and that no state has more than one reduction.
 */
#include "src/parser/tablegen/conflicts.h"

#include "src/parser/grammar.h"

namespace talint::tablegen {

namespace {

struct Conflict {
  // -1 in known_conflicts: matching goes by token and rule, and state numbers are not compared.
  int state;
  int token;
  int rule;  // the reduction that the shift beats
};

// Both are resolved by the shift: ELSE binds to the nearest IF, and "["
// after a location inside a prefixed location subscripts the inner one.
constexpr Conflict known_conflicts[] = {
    {-1, ELSE, 61},  // statement -> IF "(" expression ")" statement
    {-1, '[', 126},  // variable -> location
};

std::string describe(const Conflict& c, const char* kind) {
  return std::string(kind) + " conflict in state " + std::to_string(c.state) + " on token " +
         std::to_string(c.token) + " with rule " + std::to_string(c.rule) + " (" +
         grammar_rules[c.rule].text + ")";
}

}  // namespace

std::vector<std::string> check_conflicts(const Automaton& automaton) {
  std::vector<Conflict> shift_reduce;
  std::vector<Conflict> reduce_reduce;
  std::vector<std::string> problems;
  for (std::size_t s = 0; s < automaton.states.size(); ++s) {
    const LrState& state = automaton.states[s];
    const int id = static_cast<int>(s);
    for (const Reduction& r : state.reductions) {
      for (int t = 0; t < kTokenSymbolCount; ++t) {
        if (r.lookaheads.test(static_cast<std::size_t>(t)) && state.transitions.count(t)) {
          shift_reduce.push_back({id, t, r.rule});
        }
      }
    }
    // Conflicts are recorded per pair, so three reductions sharing one token count as three.
    for (std::size_t i = 0; i < state.reductions.size(); ++i) {
      for (std::size_t j = i + 1; j < state.reductions.size(); ++j) {
        const TokenSet both = state.reductions[i].lookaheads & state.reductions[j].lookaheads;
        for (int t = 0; t < kTokenSymbolCount; ++t) {
          if (both.test(static_cast<std::size_t>(t))) {
            reduce_reduce.push_back({id, t, state.reductions[j].rule});
          }
        }
      }
    }
    // Reported even when the lookaheads are disjoint, because the tables keep a single default
    // rule per state.
    if (state.reductions.size() > 1) {
      problems.push_back("state " + std::to_string(s) + " has " +
                         std::to_string(state.reductions.size()) +
                         " reductions; a state may have one, as its default");
    }
  }

  std::vector<std::string> unexpected;
  std::vector<bool> seen(std::size(known_conflicts));
  for (const Conflict& c : shift_reduce) {
    bool known = false;
    for (std::size_t k = 0; k < std::size(known_conflicts); ++k) {
      // Each known entry excuses one conflict: if ELSE with rule 61 turned up in two states, the
      // second would be unexpected.
      if (c.token == known_conflicts[k].token && c.rule == known_conflicts[k].rule && !seen[k]) {
        seen[k] = known = true;
      }
    }
    if (!known) unexpected.push_back(describe(c, "shift/reduce"));
  }
  for (const Conflict& c : reduce_reduce) unexpected.push_back(describe(c, "reduce/reduce"));
  // If rule 61 were renumbered 62, its conflict would show up twice: as unexpected under 62 and as
  // missing under 61.
  for (std::size_t k = 0; k < std::size(known_conflicts); ++k) {
    if (!seen[k]) {
      unexpected.push_back("the shift/reduce conflict on token " +
                           std::to_string(known_conflicts[k].token) + " with rule " +
                           std::to_string(known_conflicts[k].rule) + " is missing");
    }
  }
  if (!unexpected.empty()) {
    // The count includes the known conflicts, so one extra beside both of them gives 3.
    problems.push_back(std::to_string(shift_reduce.size() + reduce_reduce.size()) +
                       " parsing conflicts; only the two known shift/reduce conflicts may remain.");
    problems.insert(problems.end(), unexpected.begin(), unexpected.end());
  }
  return problems;
}

}  // namespace talint::tablegen
