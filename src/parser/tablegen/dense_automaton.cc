#include "src/parser/tablegen/dense_automaton.h"

#include <algorithm>
#include <map>

#include "src/parser/grammar.h"
#include "src/parser/parse_automaton_dense.h"
#include "src/parser/parse_table_layout.h"

namespace talint::tablegen {

namespace {

constexpr int start_rule = 6;  // constant_declarations -> (empty)

using ShiftMap = std::map<int, int>;  // token code -> target state

ShiftMap shifts_of(const LrState& state) {
  ShiftMap shifts;
  for (const auto& [symbol, target] : state.transitions) {
    if (symbol >= 0) shifts[symbol] = target;
  }
  return shifts;
}

// `a` shifts a proper subset of the tokens of `b`, to the same targets.
bool is_proper_subset(const ShiftMap& a, const ShiftMap& b) {
  if (a.size() >= b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const auto& shift) {
    const auto it = b.find(shift.first);
    return it != b.end() && it->second == shift.second;
  });
}

// A state whose shifts are most of those of another, a maximal one: the
// smallest such other state's shifts lack fewer tokens than the state has.
bool shifts_mostly_anothers(const std::vector<ShiftMap>& shifts, int s) {
  int model = -1;
  for (std::size_t m = 0; m < shifts.size(); ++m) {
    if (!is_proper_subset(shifts[s], shifts[m])) continue;
    const bool maximal = std::none_of(shifts.begin(), shifts.end(), [&](const ShiftMap& other) {
      return is_proper_subset(shifts[m], other);
    });
    if (maximal && (model < 0 || shifts[m].size() < shifts[model].size()))
      model = static_cast<int>(m);
  }
  return model >= 0 && shifts[model].size() - shifts[s].size() < shifts[s].size();
}

// The states that read a lookahead come first: those whose shifts are mostly
// another's, then the accept state and the rest; then the start state and
// the states that only reduce. Within a group they keep the order of
// discovery. The order is the one the tables have always had, so that every
// state keeps its number. Returns automaton state -> table state.
std::vector<int> number_states(const Automaton& a, const std::vector<ShiftMap>& shifts,
                               std::vector<std::string>& problems) {
  const int n = static_cast<int>(a.states.size());
  std::vector<int> mostly_anothers, lookahead{a.accept_state}, default_only{0};
  for (int s = 0; s < n; ++s) {
    if (s == a.accept_state || s == 0) continue;
    if (shifts[s].empty()) {
      default_only.push_back(s);
    } else {
      (shifts_mostly_anothers(shifts, s) ? mostly_anothers : lookahead).push_back(s);
    }
  }
  std::vector<int> new_of(a.states.size(), -1);
  const std::size_t reading = mostly_anothers.size() + lookahead.size();
  if (static_cast<int>(reading) != lookahead_state_count) {
    problems.push_back(std::to_string(reading) + " states read a lookahead and " +
                       std::to_string(default_only.size()) + " only reduce; required are " +
                       std::to_string(lookahead_state_count) + " and " +
                       std::to_string(state_count - lookahead_state_count));
    return new_of;
  }
  int next = 0;
  for (const auto* group : {&mostly_anothers, &lookahead, &default_only}) {
    for (int s : *group) new_of[s] = next++;
  }
  return new_of;
}

}  // namespace

DenseAutomaton number_automaton(const Automaton& a, std::vector<std::string>& problems) {
  DenseAutomaton t;
  if (a.states.size() != static_cast<std::size_t>(state_count)) {
    problems.push_back("the automaton has " + std::to_string(a.states.size()) +
                       " states; required are " + std::to_string(state_count));
    return t;
  }
  std::vector<ShiftMap> shifts;
  for (const LrState& state : a.states) shifts.push_back(shifts_of(state));
  const std::vector<int> new_of = number_states(a, shifts, problems);
  if (!problems.empty()) return t;

  std::vector<int> old_of(state_count);
  for (int s = 0; s < state_count; ++s) old_of[new_of[s]] = s;
  t.default_action.assign(state_count, error_action);
  for (int s = 0; s < state_count; ++s) {
    const LrState& state = a.states[old_of[s]];
    if (!state.reductions.empty()) t.default_action[s] = state.reductions.front().rule;
  }
  if (new_of[0] != start_state || t.default_action[start_state] != start_rule) {
    problems.push_back("the start state must be " + std::to_string(start_state) +
                       " and reduce rule " + std::to_string(start_rule));
  }

  t.dense_action.assign(state_count, std::vector<int>(kTokenSymbolCount));
  for (int s = 0; s < state_count; ++s) {
    const int fallback =
        t.default_action[s] > 0 ? dense_reduce_base + t.default_action[s] : error_action;
    const bool accepts = old_of[s] == a.accept_state;
    for (int token = 0; token < kTokenSymbolCount; ++token) {
      const auto it = shifts[old_of[s]].find(token);
      t.dense_action[s][token] = it != shifts[old_of[s]].end() ? new_of[it->second]
                                 : (accepts && token == 0)     ? dense_accept
                                                               : fallback;
    }
  }

  // A goto the automaton lacks is never taken; the direct tables fill its
  // place with the nonterminal's most frequent target, the lowest of equals.
  t.default_goto.assign(nonterminal_slot_count, 0);
  t.dense_goto.assign(state_count, std::vector<int>(nonterminal_slot_count, -1));
  for (int nt = 1; nt < nonterminal_slot_count; ++nt) {
    std::map<int, int> count;
    for (int p = 0; p < state_count; ++p) {
      const auto& transitions = a.states[old_of[p]].transitions;
      const auto it = transitions.find(-nt);
      if (it == transitions.end()) continue;
      t.dense_goto[p][nt] = new_of[it->second];
      ++count[new_of[it->second]];
    }
    int most = -1;
    for (const auto& [target, c] : count) {
      if (most < 0 || c > count[most]) most = target;
    }
    t.default_goto[nt] = std::max(most, 0);
  }
  return t;
}

}  // namespace talint::tablegen
