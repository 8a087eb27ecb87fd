/*
 * Builds the LALR(1) automaton in three steps over one shared FirstSets. Kernels are closed and
 * advanced into LR(0) states, lookaheads of the kernel items are found and spread until they
 * settle, and each kernel is then closed again to read off the completed items. The order is
 * needed because the lookahead search follows finished transitions and looks items up in sorted
 * kernels. Symbols are plain ints, nonterminals negated, so -symbol indexes the per-nonterminal
 * tables.
 */
#include "src/parser/tablegen/lalr.h"

#include <algorithm>
#include <deque>

#include "src/parser/grammar.h"

namespace talint::tablegen {

namespace {

// Lookahead sets carry one extra member: the marker that stands for "whatever
// the kernel item's own lookaheads are" while propagation links are found.
constexpr int propagate_marker = kTokenSymbolCount;
using Lookaheads = std::bitset<kTokenSymbolCount + 1>;

// Above the token codes and not negative, so it is neither kind of symbol; 0 is taken by the end
// of input.
constexpr int no_symbol = 1 << 20;

int symbol_after_dot(const Item& item) {
  const GrammarRule& r = grammar_rules[item.rule];
  return item.dot < r.length ? r.rhs[static_cast<std::size_t>(item.dot)] : no_symbol;
}

bool is_nonterminal(int symbol) { return symbol < 0; }

struct FirstSets {
  std::vector<std::vector<int>> rules_of;  // per nonterminal
  std::vector<bool> nullable;
  std::vector<Lookaheads> first;

  FirstSets()
      : rules_of(nonterminal_slot()), nullable(nonterminal_slot()), first(nonterminal_slot()) {
    for (int r = 0; r < grammar_rule_count; ++r) rules_of[grammar_rules[r].lhs].push_back(r);
    // A rule may use a nonterminal whose sets are still growing, so passes repeat until one
    // changes nothing. Bits are only added, so this ends.
    for (bool changed = true; changed;) {
      changed = false;
      for (const GrammarRule& r : grammar_rules) {
        const Lookaheads before = first[r.lhs];
        const bool was_nullable = nullable[r.lhs];
        if (sequence_first(r.number, 0, first[r.lhs])) nullable[r.lhs] = true;
        changed = changed || before != first[r.lhs] || was_nullable != nullable[r.lhs];
      }
    }
  }

  static std::size_t nonterminal_slot() { return grammar_nonterminal_count + 1; }

  // Adds FIRST of the rule's symbols from `from` on to `out`; true when all
  // of them can derive the empty string.
  bool sequence_first(int rule, int from, Lookaheads& out) const {
    const GrammarRule& r = grammar_rules[rule];
    for (int k = from; k < r.length; ++k) {
      const int symbol = r.rhs[static_cast<std::size_t>(k)];
      if (!is_nonterminal(symbol)) {
        out.set(static_cast<std::size_t>(symbol));
        return false;
      }
      // A nullable symbol lets the next one show through: for A B c with only A nullable, `out`
      // gets FIRST of A and of B, and the result is false.
      out |= first[-symbol];
      if (!nullable[-symbol]) return false;
    }
    return true;
  }
};

std::vector<Item> lr0_closure(const std::vector<Item>& kernel, const FirstSets& g) {
  std::vector<Item> items = kernel;
  std::vector<bool> added(g.nonterminal_slot());
  // The list grows while it is walked, so it goes by index; `added` lets a nonterminal's rules in
  // once, even when they are recursive.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int symbol = symbol_after_dot(items[i]);
    if (symbol == no_symbol || !is_nonterminal(symbol) || added[-symbol]) continue;
    added[-symbol] = true;
    for (int r : g.rules_of[-symbol]) items.push_back({r, 0});
  }
  return items;
}

// LR(1) closure over item sets with lookahead sets.
std::map<Item, Lookaheads> lr1_closure(const std::map<Item, Lookaheads>& kernel,
                                       const FirstSets& g) {
  std::map<Item, Lookaheads> items;
  std::deque<Item> work;
  auto add = [&](const Item& item, const Lookaheads& la) {
    auto [it, inserted] = items.try_emplace(item);
    const Lookaheads merged = it->second | la;
    // An item is queued again when its set grows, because the items it brought in may have to grow
    // too; without growth the work runs out.
    if (inserted || merged != it->second) {
      it->second = merged;
      work.push_back(item);
    }
  };
  for (const auto& [item, la] : kernel) add(item, la);
  while (!work.empty()) {
    const Item item = work.front();
    work.pop_front();
    const int symbol = symbol_after_dot(item);
    if (symbol == no_symbol || !is_nonterminal(symbol)) continue;
    Lookaheads la;
    // If all that follows the nonterminal can vanish, or nothing follows it, the item's own
    // lookaheads apply to it too. They are read now, so merges made since queuing count.
    if (g.sequence_first(item.rule, item.dot + 1, la)) la |= items[item];
    for (int r : g.rules_of[-symbol]) add({r, 0}, la);
  }
  return items;
}

void build_lr0_states(Automaton& a, const FirstSets& g) {
  std::map<std::vector<Item>, int> by_kernel;
  a.states.push_back({});
  a.states[0].kernel = {{0, 0}};
  by_kernel[a.states[0].kernel] = 0;
  // The vector is also the work list: states appended below are reached by this loop. They are
  // indexed afresh because push_back may move them.
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    std::vector<int> order;
    std::map<int, std::vector<Item>> next;
    for (const Item& item : lr0_closure(a.states[s].kernel, g)) {
      const int symbol = symbol_after_dot(item);
      if (symbol == no_symbol) continue;
      if (!next.count(symbol)) order.push_back(symbol);
      next[symbol].push_back({item.rule, item.dot + 1});
    }
    for (int symbol : order) {
      std::vector<Item> kernel = next[symbol];
      // Sorted, the same items reached by different paths make the same key and so one state, and
      // kernel_index can use a binary search.
      std::sort(kernel.begin(), kernel.end());
      auto [it, inserted] = by_kernel.try_emplace(kernel, static_cast<int>(a.states.size()));
      if (inserted) {
        LrState state;
        state.kernel = kernel;
        state.accessing_symbol = symbol;
        a.states.push_back(state);
      }
      a.states[s].transitions[symbol] = it->second;
    }
  }
  a.accept_state = a.states[0].transitions.at(-1);
}

// The item must be in the kernel, since lower_bound gives a position for a missing one too.
// Advancing an item along its state's own transition ensures this.
int kernel_index(const LrState& state, const Item& item) {
  const auto it = std::lower_bound(state.kernel.begin(), state.kernel.end(), item);
  return static_cast<int>(it - state.kernel.begin());
}

// Lookaheads of every kernel item: spontaneous ones found by closing each
// kernel item under the marker, then carried along the propagation links.
std::vector<std::vector<Lookaheads>> kernel_lookaheads(const Automaton& a, const FirstSets& g) {
  std::vector<std::vector<Lookaheads>> la(a.states.size());
  std::vector<std::vector<std::vector<std::pair<int, int>>>> links(a.states.size());
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    la[s].resize(a.states[s].kernel.size());
    links[s].resize(a.states[s].kernel.size());
  }
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    const LrState& state = a.states[s];
    for (std::size_t k = 0; k < state.kernel.size(); ++k) {
      Lookaheads marker;
      marker.set(propagate_marker);
      for (const auto& [item, item_la] : lr1_closure({{state.kernel[k], marker}}, g)) {
        const int symbol = symbol_after_dot(item);
        if (symbol == no_symbol) continue;
        const int target = state.transitions.at(symbol);
        const int index = kernel_index(a.states[target], {item.rule, item.dot + 1});
        Lookaheads spontaneous = item_la;
        // The marker is no token; it is turned into a link below and must not enter the target's
        // set.
        spontaneous.reset(propagate_marker);
        la[target][index] |= spontaneous;
        if (item_la.test(propagate_marker)) links[s][k].push_back({target, index});
      }
    }
  }
  la[0][0].set(0);  // the end of input follows program
  // A link may lead back to a state already visited in this pass, so passes repeat until no set
  // grows.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t s = 0; s < a.states.size(); ++s) {
      for (std::size_t k = 0; k < la[s].size(); ++k) {
        for (const auto& [target, index] : links[s][k]) {
          const Lookaheads merged = la[target][index] | la[s][k];
          if (merged != la[target][index]) {
            la[target][index] = merged;
            changed = true;
          }
        }
      }
    }
  }
  return la;
}

}  // namespace

Automaton build_lalr_automaton() {
  const FirstSets g;
  Automaton a;
  build_lr0_states(a, g);
  const auto la = kernel_lookaheads(a, g);
  for (std::size_t s = 0; s < a.states.size(); ++s) {
    LrState& state = a.states[s];
    std::map<Item, Lookaheads> kernel;
    for (std::size_t k = 0; k < state.kernel.size(); ++k) kernel[state.kernel[k]] = la[s][k];
    // The kernel alone would not do: an empty rule is complete with its dot at 0, so its item
    // appears only in the closure.
    for (const auto& [item, item_la] : lr1_closure(kernel, g)) {
      if (item.rule == 0 || symbol_after_dot(item) != no_symbol) continue;
      Reduction reduction{item.rule, {}};
      for (int t = 0; t < kTokenSymbolCount; ++t) {
        reduction.lookaheads[static_cast<std::size_t>(t)] =
            item_la.test(static_cast<std::size_t>(t));
      }
      // The map is ordered by rule first, so a state's reductions are listed by ascending rule
      // number.
      state.reductions.push_back(reduction);
    }
  }
  return a;
}

}  // namespace talint::tablegen
