// The semantic actions and the dispatch from a reduced rule to its action.
#pragma once

#include <array>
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

// Runs the action of `rule`, if it has one; rhs[k-1] is the value of the k-th
// right-hand symbol.
inline void run_action(Run& run, int rule, const int32_t* rhs) {
  switch (rule) {
    case 2: end_constant_section(run); break;       // constant_section -> constant_declarations
    case 3: end_global_section(run); break;         // global_section -> global_declarations
    case 4: end_prototype_section(run); break;      // prototype_section -> prototype_declarations
    case 5: begin_main(run); break;                 // function_section -> function_definitions
    case 8: declare_constant(run, rhs[1]); break;   // constant_declaration -> CONST IDENTIFIER expression ";"
    case 19:                                        // global_declarator -> IDENTIFIER
    case 20: declare_global(run, rhs[0]); break;    // global_declarator -> IDENTIFIER "[" expression "]"
    case 27: declare_prototype(run, rhs[2]); break; // prototype_declaration -> PROTO type_name IDENTIFIER ":"
    case 30:                                        // function_definition -> function_head local_declarations ";" block
    case 31: end_function(run); break;              // function_definition -> function_head block
    case 32:                                        // function_head -> FUNC type_name IDENTIFIER parameter_part ":"
    case 33: define_function(run, rhs[2]); break;   // function_head -> FUNC type_name FUNCTION_NAME parameter_part ":"
    case 41:                                        // parameter -> IDENTIFIER
    case 42: declare_parameter(run, rhs[0]); break; // parameter -> IDENTIFIER "[" expression "]"
    case 49:                                        // local_declarator -> IDENTIFIER
    case 50: declare_local_variable(run, rhs[0]); break;  // local_declarator -> IDENTIFIER "[" expression "]"
    case 122: use_function(run, rhs[0]); break;     // call -> FUNCTION_NAME arguments
    case 123: use_library(run, rhs[0]); break;      // call -> LIBRARY_NAME arguments
    case 129: use_variable(run, rhs[0]); break;     // location -> IDENTIFIER
    default: break;  // 55, 56: the engine resets error recovery itself
  }
}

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
inline bool rule_has_action(int rule) { return action_detail::kRouted[static_cast<std::size_t>(rule)]; }

}  // namespace talint
