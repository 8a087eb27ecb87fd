// The semantic actions and the dispatch from a reduced rule to its action.
#pragma once

#include <cstdint>

namespace talint {

struct Run;

// Runs the action of `rule`, if it has one; rhs[k-1] is the value of the k-th
// right-hand symbol.
void run_action(Run& run, int rule, const int32_t* rhs);

void declare_constant(Run& run, int32_t name);
void declare_global(Run& run, int32_t name);
void declare_prototype(Run& run, int32_t name);
void define_function(Run& run, int32_t name);
void declare_parameter(Run& run, int32_t name);
void declare_local_variable(Run& run, int32_t name);
void use_variable(Run& run, int32_t name);
void use_function(Run& run, int32_t name);
void use_library(Run& run, int32_t name);

}  // namespace talint
