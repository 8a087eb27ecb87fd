// The generator's check of the folded tables must refuse a fold that takes
// the engine elsewhere than the automaton, and say where and how.
#include "src/parser/tablegen/direct_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/parser/parse_automaton_dense.h"
#include "src/parser/tablegen/lalr.h"

namespace talint::tablegen {
namespace {

// Keeps the automaton beside the tables folded from it, since both the search for folds and the
// check compare the two.
struct Generated {
  DenseAutomaton tables;
  DirectTables direct;
};

// Built once, on the first call, and shared as const; a test that wants wrong tables has to change
// a copy.
const Generated& generated() {
  static const Generated g = [] {
    std::vector<std::string> problems;
    // The fold reads the finished automaton, so direct starts empty and is filled in the next
    // step.
    Generated made{number_automaton(build_lalr_automaton(), problems), {}};
    made.direct = fold_direct_tables(made.tables);
    EXPECT_TRUE(problems.empty());
    return made;
  }();
  return g;
}

// The first lookahead state and token code whose folded word differs from
// the automaton's, so is a fold: a shift into a quiet reduction, a quiet
// reduction chosen by the token, a chain of them, or one after a reduction
// by a rule.
struct Place {
  int state;
  int token;
};

enum class Fold { shift, quiet, chain, chained_rule };

// Scans state by state, and the tokens within each. When nothing matches, the test is marked
// failed but goes on with state 0 and token 0.
Place first_fold(const Generated& g, Fold fold) {
  for (int state = 0; state < lookahead_state_count; ++state) {
    for (int token = 0; token < kTokenSymbolCount; ++token) {
      const int dense = g.tables.dense_action[state][token];
      // Column 0 is for END_OF_INPUT, so token code 5 is found in column 6.
      const int word = g.direct.action[token + 1][state];
      const bool quiet = word <= direct_quiet;
      // A dense entry in this range is the state shifted to; the folded word differs from it only
      // when that state reduces quietly.
      if (fold == Fold::shift && dense >= 0 && dense < state_count && word != dense) {
        return {state, token};
      }
      if (fold == Fold::quiet && quiet) return {state, token};
      // Chain rows are appended after the nonterminals' rows. A chain that ends as some
      // nonterminal's row does shares that row and is not found here.
      if (fold == Fold::chain && quiet &&
          quiet_goto_row(word) >= nonterminal_slot_count * state_count) {
        return {state, token};
      }
      // Entries from grammar_rule_count on are the extra ones, whose goto row already includes the
      // quiet reductions that follow.
      if (fold == Fold::chained_rule && word < 0 && -word >= grammar_rule_count &&
          -word < direct_reduction_count) {
        return {state, token};
      }
    }
  }
  ADD_FAILURE() << "no fold found";
  return {0, 0};
}

TEST(DirectTablesTest, TheCheckRefusesWhatTheFoldGotWrong) {
  const Generated& g = generated();
  // The unchanged tables must pass, or a problem found below could not be put down to the fault
  // made.
  EXPECT_EQ(check_direct_tables(g.direct, g.tables), std::vector<std::string>{});

  const Place shift = first_fold(g, Fold::shift);
  const Place quiet = first_fold(g, Fold::quiet);
  const Place chain = first_fold(g, Fold::chain);
  const Place chained = first_fold(g, Fold::chained_rule);
  const std::string at_shift = "state " + std::to_string(shift.state) + " on ";
  const std::string at_quiet = "state " + std::to_string(quiet.state) + " on ";
  const std::string at_chain = "state " + std::to_string(chain.state) + " on ";
  struct Fault {
    const char* what;
    // Makes the fault and returns how the problem that reports it begins.
    std::function<std::string(DirectTables&)> make;
  };
  const Fault faults[] = {
      {"a shift left unfolded",
       [&](DirectTables& d) {
         d.action[shift.token + 1][shift.state] = g.tables.dense_action[shift.state][shift.token];
         return at_shift;
       }},
      {"a quiet reduction on the wrong goto row",
       [&](DirectTables& d) {
         // Quiet words of neighbouring rows lie state_count apart, so a word for row 3 now names
         // row 2.
         d.action[quiet.token + 1][quiet.state] -= state_count;
         return at_quiet;
       }},
      {"a quiet reduction made a plain one",
       [&](DirectTables& d) {
         // Taking off the base leaves the rule number, and its negative is the word for a plain
         // reduction: base + 9 gives -9.
         d.action[quiet.token + 1][quiet.state] =
             -(g.tables.dense_action[quiet.state][quiet.token] - dense_reduce_base);
         return at_quiet;
       }},
      {"a chain of quiet reductions stopped after the first",
       [&](DirectTables& d) {
         const int rule = g.tables.dense_action[chain.state][chain.token] - dense_reduce_base;
         // The row of the first rule's left side replaces the chain's, so the goto ends before the
         // later quiet reductions.
         d.action[chain.token + 1][chain.state] =
             direct_quiet_base + grammar_rules[rule].lhs * state_count;
         return at_chain;
       }},
      {"a reduction by a rule whose goto stops short of the quiet ones after it",
       [&](DirectTables& d) {
         int& word = d.action[chained.token + 1][chained.state];
         // The extra entry keeps its rule's number, which is also the index of the plain entry.
         // Only the goto row changes, and the problem is expected to name the rule, not the state.
         word = -d.rule[static_cast<std::size_t>(-word)].rule;
         return std::string("the reduction by rule ");
       }},
      {"a goto that stops short of its quiet reductions",
       [&](DirectTables& d) {
         for (int nonterminal = 1; nonterminal < nonterminal_slot_count; ++nonterminal) {
           for (int p = 0; p < state_count; ++p) {
             const int target = g.tables.dense_goto[p][nonterminal];
             int& folded = d.goto_state[nonterminal * state_count + p];
             // A negative target is a goto the automaton lacks; changing one would prove nothing,
             // as it is never taken.
             if (target >= 0 && folded != target) {
               folded = target;
               return std::string("the goto on ") + nonterminal_names[nonterminal] +
                      " from state " + std::to_string(p) + ": ";
             }
           }
         }
         return std::string("no folded goto found");
       }},
  };
  for (const Fault& fault : faults) {
    // Each fault gets a fresh copy, so that no earlier one can account for its problem.
    DirectTables d = g.direct;
    const std::string expected = fault.make(d);
    const std::vector<std::string> problems = check_direct_tables(d, g.tables);
    bool reported = false;
    for (const std::string& problem : problems) {
      // A match at position 0 only, so this tests how the problem begins; one fault may bring
      // other problems too.
      if (problem.rfind(expected, 0) != 0) continue;
      reported = true;
      // Both answers, the folded one first.
      const std::size_t folded = problem.find("the folded tables give ");
      const std::size_t plain = problem.find("; step by step, ");
      EXPECT_TRUE(folded != std::string::npos && plain != std::string::npos && folded < plain)
          << problem;
    }
    EXPECT_TRUE(reported) << fault.what << ": no problem begins \"" << expected << "\"";
  }

  DirectTables d = g.direct;
  // Entry 0 belongs to the first state without a row, 104, which reduces by rule 6; comparing the
  // whole list also rules out further problems.
  d.default_reduction[0] = d.rule[7];
  EXPECT_EQ(check_direct_tables(d, g.tables),
            std::vector<std::string>{"state 104 does not reduce by rule 6"});
}

}  // namespace
}  // namespace talint::tablegen
