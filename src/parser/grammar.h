// The numbered rules of the grammar, each with what its reduction does: the
// one source from which the table generator builds the automaton, the action
// dispatch routes reductions, and the tests name the actions.
#pragma once

#include <array>
#include <cstdint>

namespace talint {

inline constexpr int grammar_rule_count = 133;        // rules 0..132; 0 is the augmented rule
inline constexpr int grammar_nonterminal_count = 51;  // nonterminals 1..51; 0 is the start symbol
inline constexpr int max_rule_length = 7;

// The semantic action a reduction calls.
enum class RuleAction : uint8_t {
  none,
  end_constant_section,
  end_global_section,
  end_prototype_section,
  begin_main,
  declare_constant,
  declare_global,
  declare_prototype,
  end_function,
  define_function,
  declare_parameter,
  declare_local_variable,
  use_function,
  use_library,
  use_variable,
  set_declared_type,  // a declaration's type_name, once its names are declared
};

// Indexed by RuleAction, for traces.
inline constexpr std::array<const char*, 16> rule_action_names = {
    "none",         "end_constant_section", "end_global_section", "end_prototype_section",
    "begin_main",   "declare_constant",     "declare_global",     "declare_prototype",
    "end_function", "define_function",      "declare_parameter",  "declare_local_variable",
    "use_function", "use_library",          "use_variable",       "set_declared_type",
};
static_assert(rule_action_names.size() ==
              static_cast<std::size_t>(RuleAction::set_declared_type) + 1);

// The actions that take a name: the value of one right-hand symbol, which
// the scanner set to the name's index.
constexpr bool action_reads_name(RuleAction action) {
  switch (action) {
    case RuleAction::none:
    case RuleAction::end_constant_section:
    case RuleAction::end_global_section:
    case RuleAction::end_prototype_section:
    case RuleAction::begin_main:
    case RuleAction::end_function:
    case RuleAction::set_declared_type:
      return false;
    case RuleAction::declare_constant:
    case RuleAction::declare_global:
    case RuleAction::declare_prototype:
    case RuleAction::define_function:
    case RuleAction::declare_parameter:
    case RuleAction::declare_local_variable:
    case RuleAction::use_function:
    case RuleAction::use_library:
    case RuleAction::use_variable:
      break;
  }
  return true;
}

// A right-hand symbol is a token code (>= 0; a single character is its own
// code) or minus a nonterminal number.
struct GrammarRule {
  int16_t number;
  int16_t lhs;
  int16_t length;
  std::array<int16_t, max_rule_length> rhs;
  const char* text;  // "lhs -> symbols", as the rule is written in grammar.cc
  RuleAction action;
  int8_t operand;       // k of the $k whose value the action takes; 0 for none
  int8_t type_operand;  // k of a type_name before it, whose value is the type's token; 0 for none
  bool ends_recovery;   // the two error rules of a block: reducing one ends error recovery
};

// Indexed by rule number. Rule 0 is start -> program; the end of input that
// follows program is the lookahead of the start item, not a symbol of it.
extern const GrammarRule grammar_rules[grammar_rule_count];

// The two commonest actions' rules, which the hosts tell apart by their
// numbers, without a look at their rows of grammar_rules: the one rule
// whose action is use_variable (three actions in four) and the $k it takes,
// and that of a global declared without "[". grammar.cc checks them.
inline constexpr int variable_use_rule = 129;
inline constexpr int variable_use_operand = 1;
inline constexpr int plain_global_rule = 19;

// Indexed by nonterminal number; 0 is "start".
extern const std::array<const char*, grammar_nonterminal_count + 1> nonterminal_names;

// True when a reduction by the rule calls an action; the engine calls
// run_action only then.
constexpr bool has_action(const GrammarRule& rule) { return rule.action != RuleAction::none; }

// True when a rule's action does something in a classic run: a declaration's
// type is kept only for the cross-reference, which a classic run does not make.
constexpr bool acts_in_classic(RuleAction action) {
  return action != RuleAction::set_declared_type;
}

// True when the action's name is followed by "[": an array is declared.
constexpr bool declares_array(const GrammarRule& rule) {
  return rule.operand > 0 && rule.operand < rule.length &&
         rule.rhs[static_cast<std::size_t>(rule.operand)] == '[';
}

// A quiet rule has one symbol, no action and ends no recovery: its reduction
// only replaces the top state by the goto on its left side, and the value
// stays. The table generator folds these reductions away.
constexpr bool is_quiet(const GrammarRule& rule) {
  return rule.length == 1 && !has_action(rule) && !rule.ends_recovery;
}

}  // namespace talint
