#include "src/parser/tablegen/tables.h"

#include <algorithm>
#include <map>
#include <set>

#include "src/parser/grammar.h"
#include "src/parser/parse_automaton_dense.h"
#include "src/parser/parse_table_layout.h"

namespace talint::tablegen {

namespace {

constexpr int required_accept_row_start = 98;
constexpr int required_model_rows = 3;
constexpr int required_take_default_markers = 14;
constexpr int required_goto_rows = 21;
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

// States are renumbered into the three bands; within a band they keep the
// order of discovery, with the accept state and the start state first.
struct Numbering {
  std::vector<int> new_of;    // automaton state -> table state
  std::vector<int> model_of;  // automaton state -> its model (automaton state), or -1
};

Numbering number_states(const Automaton& a, const std::vector<ShiftMap>& shifts,
                        std::vector<std::string>& problems) {
  const int n = static_cast<int>(a.states.size());
  Numbering numbering{std::vector<int>(a.states.size(), -1), std::vector<int>(a.states.size(), -1)};
  std::vector<int> shared, lookahead{a.accept_state}, default_only{0};
  for (int s = 0; s < n; ++s) {
    if (s == a.accept_state || s == 0) continue;
    if (shifts[s].empty()) {
      default_only.push_back(s);
      continue;
    }
    // A state whose shifts are a proper subset of another's may share the
    // row of the smallest such state that is itself no subset; it does when
    // the markers for the tokens it lacks are fewer than its own shifts.
    int model = -1;
    for (int m = 0; m < n; ++m) {
      if (!is_proper_subset(shifts[s], shifts[m])) continue;
      const bool maximal = std::none_of(shifts.begin(), shifts.end(), [&](const ShiftMap& other) {
        return is_proper_subset(shifts[m], other);
      });
      if (maximal && (model < 0 || shifts[m].size() < shifts[model].size())) model = m;
    }
    if (model >= 0 && shifts[model].size() - shifts[s].size() >= shifts[s].size()) model = -1;
    numbering.model_of[s] = model;
    (model >= 0 ? shared : lookahead).push_back(s);
  }
  if (static_cast<int>(shared.size()) != shared_row_state_count ||
      static_cast<int>(lookahead.size()) != lookahead_state_count - shared_row_state_count ||
      static_cast<int>(default_only.size()) != state_count - lookahead_state_count) {
    problems.push_back("the bands hold " + std::to_string(shared.size()) + ", " +
                       std::to_string(lookahead.size()) + " and " +
                       std::to_string(default_only.size()) + " states; required are " +
                       std::to_string(shared_row_state_count) + ", " +
                       std::to_string(lookahead_state_count - shared_row_state_count) + " and " +
                       std::to_string(state_count - lookahead_state_count));
    return numbering;
  }
  int next = 0;
  for (const auto* band : {&shared, &lookahead, &default_only}) {
    for (int s : *band) numbering.new_of[s] = next++;
  }
  return numbering;
}

// One row to place: entries keyed by token code (action rows) or by state
// (goto rows). Distinct action rows need distinct starts, since their
// entries are told apart only by the token they are checked against.
struct Row {
  std::map<int, int> entries;
  bool is_action = true;
  int start = 0;
};

class Packer {
 public:
  void place_at(Row& row, int start) {
    row.start = start;
    if (row.is_action) action_starts_.insert(start);
    for (const auto& [key, value] : row.entries) {
      const auto position = static_cast<std::size_t>(start + key);
      if (position >= vector_.size()) vector_.resize(position + 1, empty_entry);
      vector_[position] = value;
    }
  }

  // The lowest start at which every entry falls on an empty position.
  void place(Row& row) {
    for (int start = -row.entries.begin()->first;; ++start) {
      if (row.is_action && action_starts_.count(start)) continue;
      const bool fits = std::all_of(row.entries.begin(), row.entries.end(), [&](const auto& e) {
        const auto position = static_cast<std::size_t>(start + e.first);
        return position >= vector_.size() || vector_[position] == empty_entry;
      });
      if (fits) return place_at(row, start);
    }
  }

  std::vector<int> take() { return std::move(vector_); }

 private:
  std::vector<int> vector_;
  std::set<int> action_starts_;
};

}  // namespace

ParseTables build_parse_tables(const Automaton& a, std::vector<std::string>& problems) {
  ParseTables t;
  if (a.states.size() != static_cast<std::size_t>(state_count)) {
    problems.push_back("the automaton has " + std::to_string(a.states.size()) +
                       " states; required are " + std::to_string(state_count));
    return t;
  }
  std::vector<ShiftMap> shifts;
  for (const LrState& state : a.states) shifts.push_back(shifts_of(state));
  const Numbering numbering = number_states(a, shifts, problems);
  if (!problems.empty()) return t;
  const auto& new_of = numbering.new_of;

  // Per table state: its automaton state, shifts, default action.
  std::vector<int> old_of(state_count);
  for (int s = 0; s < state_count; ++s) old_of[new_of[s]] = s;
  t.default_action.assign(state_count, error_action);
  t.accessing_symbol.assign(state_count + 2, no_accessing_symbol);
  for (int s = 0; s < state_count; ++s) {
    const LrState& state = a.states[old_of[s]];
    if (!state.reductions.empty()) t.default_action[s] = state.reductions.front().rule;
    if (old_of[s] != 0) t.accessing_symbol[s] = state.accessing_symbol;
  }
  if (new_of[0] != start_state || t.default_action[start_state] != start_rule) {
    problems.push_back("the start state must be " + std::to_string(start_state) +
                       " and reduce rule " + std::to_string(start_rule));
  }
  if (new_of[a.accept_state] != accept_state) {
    problems.push_back("the accept state must be " + std::to_string(accept_state));
  }

  // Own rows of the states that read a lookahead, identical rows merged.
  std::vector<Row> rows;
  std::map<std::map<int, int>, std::size_t> row_by_entries;
  std::vector<std::size_t> row_of_state(lookahead_state_count);
  std::set<int> models;
  for (int s = 0; s < lookahead_state_count; ++s) {
    std::map<int, int> entries;
    const int old = old_of[s];
    if (s == accept_state) {
      entries[0] = accept_entry;
    } else if (s < shared_row_state_count) {
      const int model = numbering.model_of[old];
      models.insert(model);
      for (const auto& [token, target] : shifts[model]) {
        if (!shifts[old].count(token)) entries[token] = take_default_marker + token;
      }
    } else {
      for (const auto& [token, target] : shifts[old]) entries[token] = new_of[target];
    }
    const auto [it, inserted] = row_by_entries.try_emplace(entries, rows.size());
    if (inserted) {
      rows.push_back({entries, true, 0});
      if (s < shared_row_state_count) t.take_default_markers += static_cast<int>(entries.size());
    }
    row_of_state[s] = it->second;
  }
  t.model_rows = static_cast<int>(models.size());

  // Goto rows: the most frequent target is the default, the rest go in the row.
  t.goto_row.assign(nonterminal_slot_count, empty_entry);
  t.default_goto.assign(nonterminal_slot_count, 0);
  t.dense_goto.assign(state_count, std::vector<int>(nonterminal_slot_count, -1));
  std::vector<std::size_t> row_of_nonterminal(nonterminal_slot_count, rows.size());
  for (int nt = 1; nt < nonterminal_slot_count; ++nt) {
    std::map<int, int> by_source, count;
    for (int p = 0; p < state_count; ++p) {
      const auto& transitions = a.states[old_of[p]].transitions;
      const auto it = transitions.find(-nt);
      if (it == transitions.end()) continue;
      by_source[p] = t.dense_goto[p][nt] = new_of[it->second];
      ++count[new_of[it->second]];
    }
    int most = -1;
    for (const auto& [target, c] : count) {
      if (most < 0 || c > count[most]) most = target;
    }
    t.default_goto[nt] = std::max(most, 0);
    std::map<int, int> entries;
    for (const auto& [p, g] : by_source) {
      if (g != most) entries[p] = g;
    }
    if (entries.empty()) continue;
    row_of_nonterminal[nt] = rows.size();
    rows.push_back({entries, false, 0});
    ++t.goto_rows;
  }

  // Placement: the accept row first at its fixed start, then the action rows
  // and then the goto rows, fullest first within each, so that the sparse
  // goto rows fill the gaps the action rows leave.
  Packer packer;
  const std::size_t accept_row = row_of_state[accept_state];
  packer.place_at(rows[accept_row], required_accept_row_start);
  std::vector<std::size_t> order;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r != accept_row) order.push_back(r);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    if (rows[x].is_action != rows[y].is_action) return rows[x].is_action;
    return rows[x].entries.size() > rows[y].entries.size();
  });
  for (std::size_t r : order) packer.place(rows[r]);
  t.action_vector = packer.take();
  t.empty_entries = static_cast<int>(
      std::count(t.action_vector.begin(), t.action_vector.end(), static_cast<int>(empty_entry)));

  for (int s = 0; s < lookahead_state_count; ++s)
    t.state_row.push_back(rows[row_of_state[s]].start);
  for (int s = 0; s < shared_row_state_count; ++s) {
    t.shared_row.push_back(t.state_row[new_of[numbering.model_of[old_of[s]]]]);
  }
  for (int nt = 1; nt < nonterminal_slot_count; ++nt) {
    if (row_of_nonterminal[nt] < rows.size()) t.goto_row[nt] = rows[row_of_nonterminal[nt]].start;
  }
  t.accessing_symbol[accept_check_word] = t.state_row[accept_state];
  t.accessing_symbol[accept_action_word] = 0;
  for (const GrammarRule& r : grammar_rules) {
    t.rule_lhs.push_back(r.lhs);
    t.rule_length.push_back(r.number == 0 ? 1 : r.length);
  }

  // The automaton as the packed tables must reproduce it.
  t.dense_action.assign(state_count, std::vector<int>(kTokenSymbolCount));
  for (int s = 0; s < state_count; ++s) {
    const int fallback =
        t.default_action[s] > 0 ? dense_reduce_base + t.default_action[s] : error_action;
    for (int token = 0; token < kTokenSymbolCount; ++token) {
      const auto it = shifts[old_of[s]].find(token);
      t.dense_action[s][token] = it != shifts[old_of[s]].end()       ? new_of[it->second]
                                 : (s == accept_state && token == 0) ? dense_accept
                                                                     : fallback;
    }
  }

  if (t.state_row[accept_state] != required_accept_row_start ||
      t.action_vector[required_accept_row_start] != accept_entry) {
    problems.push_back("the accept state's row must start at " +
                       std::to_string(required_accept_row_start));
  }
  if (t.model_rows != required_model_rows) {
    problems.push_back(std::to_string(t.model_rows) + " model rows serve the shared-row states; " +
                       "required are " + std::to_string(required_model_rows));
  }
  if (t.take_default_markers != required_take_default_markers) {
    problems.push_back(std::to_string(t.take_default_markers) + " take-default markers; " +
                       "required are " + std::to_string(required_take_default_markers));
  }
  if (t.goto_rows != required_goto_rows) {
    problems.push_back(std::to_string(t.goto_rows) +
                       " nonterminals have a goto row; required are " +
                       std::to_string(required_goto_rows));
  }
  if (std::find(t.default_action.begin(), t.default_action.end(), 0) != t.default_action.end()) {
    problems.push_back("a default action is 0 (accept); accepting goes only by the accept entry");
  }
  return t;
}

}  // namespace talint::tablegen
