// talint_tablegen DIRECTORY: builds the LALR(1) automaton of the grammar,
// checks that it has the shape the engine relies on, folds the quiet
// reductions into direct tables and checks them against the automaton step
// by step, and writes the direct tables (and the dense automaton for the
// tests) into DIRECTORY.
#include <cstdio>

#include "src/parser/tablegen/conflicts.h"
#include "src/parser/tablegen/dense_automaton.h"
#include "src/parser/tablegen/direct_tables.h"
#include "src/parser/tablegen/emit.h"
#include "src/parser/tablegen/lalr.h"

int main(int argc, char** argv) {
  using namespace talint::tablegen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: talint_tablegen OUTPUT_DIRECTORY\n");
    return 2;
  }
  const Automaton automaton = build_lalr_automaton();
  std::vector<std::string> problems = check_conflicts(automaton);
  DenseAutomaton dense;
  if (problems.empty()) dense = number_automaton(automaton, problems);
  DirectTables direct;
  if (problems.empty()) {
    direct = fold_direct_tables(dense);
    problems = check_direct_tables(direct, dense);
  }
  if (!problems.empty()) {
    for (const std::string& problem : problems)
      std::fprintf(stderr, "talint_tablegen: %s\n", problem.c_str());
    std::fprintf(stderr, "talint_tablegen: no tables written.\n");
    return 1;
  }
  if (!write_table_sources(dense, direct, argv[1])) {
    std::fprintf(stderr, "talint_tablegen: cannot write the tables into %s\n", argv[1]);
    return 1;
  }
  std::printf("talint_tablegen: %zu states, %zu of them read a lookahead\n",
              automaton.states.size(), direct.action.front().size());
  return 0;
}
