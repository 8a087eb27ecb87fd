// The parse of one whole source: the engine driving the scanner, and each
// reduction routed to its declaration check or listing transition.
#pragma once

#include <array>
#include <cstdint>

#include "src/driver/run.h"
#include "src/parser/grammar.h"

namespace talint {

// The rules that run_action routes to an action; it does nothing for any other.
inline constexpr int routed_rules[] = {2,  3,  4,  5,  8,  19, 20,  27,  30, 31,
                                       32, 33, 41, 42, 49, 50, 122, 123, 129};

namespace action_detail {
constexpr std::array<bool, grammar_rule_count> make_routed() {
  std::array<bool, grammar_rule_count> routed{};
  for (int rule : routed_rules) routed[rule] = true;
  return routed;
}
inline constexpr std::array<bool, grammar_rule_count> kRouted = make_routed();
}  // namespace action_detail

// True when run_action does something for the rule (0 to 132); the parse
// calls it only then.
inline bool rule_has_action(int rule) {
  return action_detail::kRouted[static_cast<std::size_t>(rule)];
}

// Runs the action of `rule`, if it has one; rhs[k-1] is the value of the k-th
// right-hand symbol.
// `ranges[k-1]` is where the k-th symbol stands; null when ranges are not kept.
void run_action(Run& run, int rule, const int32_t* rhs, const SourceRange* ranges);

// 0 when the source was accepted, 1 when the parse gave up after a syntax
// error, 2 when the parser stack overflowed.
int parse_program(Run& run);

}  // namespace talint
