// The semantic actions and the dispatch from a reduced rule to its action.
#pragma once

#include <cstdint>

#include "src/listing/listing.h"
#include "src/parser/grammar.h"

namespace talint {

struct Run;

void declare_constant(Run& run, int32_t name);
void declare_global(Run& run, int32_t name);
void declare_prototype(Run& run, int32_t name);
void define_function(Run& run, int32_t name);
void declare_parameter(Run& run, int32_t name);
void declare_local_variable(Run& run, int32_t name);
void use_variable(Run& run, int32_t name);
void use_function(Run& run, int32_t name);
void use_library(Run& run, int32_t name);

// Runs the action that the rule list names for `rule`, if any; rhs[k-1] is
// the value of the k-th right-hand symbol.
inline void run_action(Run& run, int rule, const int32_t* rhs) {
  const GrammarRule& r = grammar_rules[rule];
  auto name = [&] { return rhs[r.operand - 1]; };
  // One action to a line.
  // clang-format off
  switch (r.action) {
    case RuleAction::none: break;
    case RuleAction::end_constant_section: end_constant_section(run); break;
    case RuleAction::end_global_section: end_global_section(run); break;
    case RuleAction::end_prototype_section: end_prototype_section(run); break;
    case RuleAction::begin_main: begin_main(run); break;
    case RuleAction::declare_constant: declare_constant(run, name()); break;
    case RuleAction::declare_global: declare_global(run, name()); break;
    case RuleAction::declare_prototype: declare_prototype(run, name()); break;
    case RuleAction::end_function: end_function(run); break;
    case RuleAction::define_function: define_function(run, name()); break;
    case RuleAction::declare_parameter: declare_parameter(run, name()); break;
    case RuleAction::declare_local_variable: declare_local_variable(run, name()); break;
    case RuleAction::use_function: use_function(run, name()); break;
    case RuleAction::use_library: use_library(run, name()); break;
    case RuleAction::use_variable: use_variable(run, name()); break;
  }
  // clang-format on
}

}  // namespace talint
