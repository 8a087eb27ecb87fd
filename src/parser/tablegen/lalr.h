// The LALR(1) automaton of the augmented grammar, built from grammar_rules.
#pragma once

#include <bitset>
#include <compare>
#include <map>
#include <vector>

#include "src/scanner/token.h"

namespace talint::tablegen {

using TokenSet = std::bitset<kTokenSymbolCount>;  // token codes 0..293

struct Item {
  int rule;
  int dot;
  auto operator<=>(const Item&) const = default;
};

struct Reduction {
  int rule;
  TokenSet lookaheads;
};

struct LrState {
  std::vector<Item> kernel;           // sorted
  std::map<int, int> transitions;     // symbol (token code, or minus a nonterminal) -> state
  int accessing_symbol = 0;           // unused for the start state
  std::vector<Reduction> reductions;  // completed items other than rule 0
};

// States are numbered in the order of discovery; the start state is 0.
struct Automaton {
  std::vector<LrState> states;
  int accept_state = -1;  // the state entered from the start state on program
};

Automaton build_lalr_automaton();

}  // namespace talint::tablegen
