// The generator refuses an automaton whose states do not fall into the bands
// that the engine's tables are laid out for, so that the build fails.
#include "src/parser/tablegen/dense_automaton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "src/parser/parse_table_layout.h"

namespace talint::tablegen {
namespace {

TEST(DenseAutomatonTest, AnAutomatonOfAnotherShapeIsRefused) {
  const Automaton automaton = build_lalr_automaton();
  std::vector<std::string> problems;
  const DenseAutomaton dense = number_automaton(automaton, problems);
  ASSERT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(dense.default_action[start_state], 6);

  // The first state after the start state, but for the accept state, that
  // shifts a token.
  auto shifts = [](const LrState& state) {
    return std::any_of(state.transitions.begin(), state.transitions.end(),
                       [](const auto& t) { return t.first >= 0; });
  };
  std::size_t reading = 1;
  while (static_cast<int>(reading) == automaton.accept_state || !shifts(automaton.states[reading]))
    ++reading;
  struct Case {
    const char* what;
    std::function<void(Automaton&)> change;
    std::string problem;
  };
  const Case cases[] = {
      {"a state fewer", [](Automaton& a) { a.states.pop_back(); },
       "the automaton has 212 states; required are 213"},
      {"a state that reads no lookahead any more",
       [&](Automaton& a) {
         auto& transitions = a.states[reading].transitions;
         std::erase_if(transitions, [](const auto& t) { return t.first >= 0; });
       },
       "103 states read a lookahead and 110 only reduce; required are 104 and 109"},
      {"a start state that reduces another rule",
       [](Automaton& a) { a.states[0].reductions.front().rule = 7; },
       "the start state must be 104 and reduce rule 6"},
  };
  for (const Case& c : cases) {
    Automaton changed = automaton;
    c.change(changed);
    std::vector<std::string> found;
    number_automaton(changed, found);
    EXPECT_EQ(found, std::vector<std::string>{c.problem}) << c.what;
  }
}

}  // namespace
}  // namespace talint::tablegen
