/*
 * Turns the grammar, written as one line of text per rule, into a table of coded symbols while the
 * program is compiled, so nothing is parsed at run time. For each row, rule() splits the text with
 * next_word(), codes the right side through symbol_code() and nonterminal_number(), and then
 * checks that the action fits the operand and type positions it found. A throw inside these
 * consteval functions is not a constant expression, so a bad row fails to compile. The
 * static_asserts after the table check what one row cannot show: the order of the rules, the
 * numbering of the nonterminals and the longest length.
 */
#include "src/parser/grammar.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "src/scanner/token.h"

namespace talint {

// The index of a name is the nonterminal's number, and a right side stores that number negated:
// "block" at 24 appears there as -24. The spelling matters as much as the order, because
// nonterminal_number() finds the words of the rule texts here. Moving an entry renumbers the
// symbols in the coded rules, and the first-appearance check below rejects an order that does not
// follow the rule list.
constexpr std::array<const char*, grammar_nonterminal_count + 1> nonterminal_names = {
    "start",                      // 0
    "program",                    // 1
    "constant_section",           // 2
    "global_section",             // 3
    "prototype_section",          // 4
    "function_section",           // 5
    "main_section",               // 6
    "constant_declarations",      // 7
    "global_declarations",        // 8
    "prototype_declarations",     // 9
    "function_definitions",       // 10
    "constant_declaration",       // 11
    "expression",                 // 12
    "global_declaration",         // 13
    "type_name",                  // 14
    "global_item_list",           // 15
    "global_item",                // 16
    "global_declarator",          // 17
    "initializer",                // 18
    "expression_list",            // 19
    "prototype_declaration",      // 20
    "function_definition",        // 21
    "function_head",              // 22
    "local_declarations",         // 23
    "block",                      // 24
    "parameter_part",             // 25
    "parameter_groups",           // 26
    "parameter_group",            // 27
    "parameter_list",             // 28
    "parameter",                  // 29
    "local_declaration",          // 30
    "local_declarator_list",      // 31
    "local_declarator",           // 32
    "main_body",                  // 33
    "statement_list",             // 34
    "statement",                  // 35
    "assignment_expression",      // 36
    "relational_expression",      // 37
    "assignment_operator",        // 38
    "additive_expression",        // 39
    "relational_operator",        // 40
    "multiplicative_expression",  // 41
    "additive_operator",          // 42
    "unary_expression",           // 43
    "multiplicative_operator",    // 44
    "primary",                    // 45
    "unary_operator",             // 46
    "call",                       // 47
    "variable",                   // 48
    "arguments",                  // 49
    "location",                   // 50
    "subscript",                  // 51
};

namespace {

// Thrown only during constant evaluation: a rule text that does not parse, or
// an action given the wrong operand, stops the compilation at that rule.
struct BadRuleText {};

// Takes the next space-separated word off the front of `rest`, which it shortens in the caller, so
// successive calls walk through a text. From " IDENTIFIER expression" it returns "IDENTIFIER" and
// leaves " expression". At the end of the text it returns an empty view, which callers use as
// their stop sign.
consteval std::string_view next_word(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ') ++end;
  const std::string_view word = rest.substr(0, end);
  // The space after the word stays in `rest`; the test for " (empty)" in rule() relies on that.
  rest.remove_prefix(end);
  return word;
}

// Searches the names in order and returns the index of the match. A misspelt word has no number to
// return, so it throws and the compilation stops at the rule that contains it.
consteval int16_t nonterminal_number(std::string_view word) {
  for (std::size_t n = 0; n < nonterminal_names.size(); ++n) {
    if (word == nonterminal_names[n]) return static_cast<int16_t>(n);
  }
  throw BadRuleText{};
}

// A word of a right side: "x" for a single character, error, an upper-case
// token name, or a nonterminal name.
consteval int16_t symbol_code(std::string_view word) {
  // A quoted character is its own token code, so the word ";" with its quotes gives 59. Going
  // through unsigned char keeps the code from turning negative, where it would read as a
  // nonterminal.
  if (word.size() == 3 && word.front() == '"' && word.back() == '"') {
    return static_cast<int16_t>(static_cast<unsigned char>(word[1]));
  }
  // "error" is written in lower case like a nonterminal but is a token, so it has to be caught
  // before the name lookup, which has no such entry and would throw.
  if (word == "error") return ERROR_TOKEN;
  if (word.front() >= 'A' && word.front() <= 'Z') {
    for (int32_t code = kFirstNamedToken; code <= kLastToken; ++code) {
      // token_names starts at the first named token, not at code 0, hence the subtraction to get
      // from a code to its index.
      if (word == token_names[static_cast<std::size_t>(code - kFirstNamedToken)]) {
        return static_cast<int16_t>(code);
      }
    }
    throw BadRuleText{};
  }
  const int16_t n = nonterminal_number(word);
  // Negating 0 gives 0 again, which would read as a token code, so the start symbol could not be
  // told apart from a token in a right side.
  if (n == 0) throw BadRuleText{};  // the start symbol appears on no right side
  return static_cast<int16_t>(-n);
}

// Builds a rule from its text "lhs -> symbols" or "lhs -> (empty)", with the
// action its reduction calls and the position of the symbol whose value that
// action takes, if it takes one: always a name token.
consteval GrammarRule rule(int number, const char* text, RuleAction action = RuleAction::none,
                           int operand = 0) {
  // Zero initialisation matters: the slots of rhs past `length` stay 0, and type_operand stays 0,
  // meaning none, unless a search below finds one.
  GrammarRule r{};
  r.number = static_cast<int16_t>(number);
  r.text = text;
  r.action = action;
  r.operand = static_cast<int8_t>(operand);
  std::string_view rest = text;
  // The calls must come in this order, since each one consumes its part of the text: left side,
  // arrow, then the right side.
  r.lhs = nonterminal_number(next_word(rest));
  if (next_word(rest) != "->") throw BadRuleText{};
  // An empty right side has to be spelled out. A text that just stops after the arrow reaches the
  // length check below and is rejected, so a forgotten right side cannot pass as an empty rule.
  if (rest != " (empty)") {
    // Rule 8, for example, becomes lhs 11 and the symbols CONST, IDENTIFIER, -12 and 59, with
    // length 4.
    for (std::string_view word = next_word(rest); !word.empty(); word = next_word(rest)) {
      // Tested before the store, so an eighth symbol stops the compilation instead of being
      // written past the end of rhs.
      if (r.length == max_rule_length) throw BadRuleText{};
      r.rhs[static_cast<std::size_t>(r.length++)] = symbol_code(word);
    }
    if (r.length == 0) throw BadRuleText{};
  }
  // This works in both directions: an action that takes a name must say where it is, and an action
  // that takes none must not give a position.
  if (action_reads_name(action) != (operand > 0)) throw BadRuleText{};
  if (operand > 0) {
    if (operand > r.length) throw BadRuleText{};
    // Operands count from 1, as $k does, while rhs counts from 0.
    const int16_t symbol = r.rhs[static_cast<std::size_t>(operand - 1)];
    // A position that is off by one usually lands on a symbol that is no name and is caught here.
    // With operand 2, rule 27 would point at type_name (-14) instead of IDENTIFIER and fail to
    // compile.
    if (symbol != IDENTIFIER && symbol != FUNCTION_NAME && symbol != LIBRARY_NAME) {
      throw BadRuleText{};
    }
    // Looks for a type_name to the left of the name. In rule 27 the name is $3 and type_name is
    // $2, so type_operand becomes 2; rule 8 has no type_name and keeps 0.
    for (int k = 1; k < operand; ++k) {
      if (r.rhs[static_cast<std::size_t>(k - 1)] == -nonterminal_number("type_name")) {
        r.type_operand = static_cast<int8_t>(k);
      }
    }
  }
  // This action takes no name, so there is no operand to search in front of, and the whole right
  // side is scanned instead. Rule 11 gives 1, while CONST in front moves type_name to 2 in rule
  // 46.
  if (action == RuleAction::set_declared_type) {
    for (int k = 1; k <= r.length; ++k) {
      if (r.rhs[static_cast<std::size_t>(k - 1)] == -nonterminal_number("type_name")) {
        r.type_operand = static_cast<int8_t>(k);
      }
    }
  }
  // A prototype and a function head give the declared function its type, a
  // declaration its names theirs.
  const bool types = action == RuleAction::declare_prototype ||
                     action == RuleAction::define_function ||
                     action == RuleAction::set_declared_type;
  // The two must agree. A declaring action such as declare_global fails if a type_name stands
  // before its name, and define_function fails without one. A new action that needs a type must be
  // added to `types`.
  if (types != (r.type_operand > 0)) throw BadRuleText{};
  return r;
}

// Marks an error rule of a block, whose reduction ends error recovery.
struct EndsRecovery {};
// Passed in place of an action, this value selects the overload below by its type alone; it
// carries no data.
constexpr EndsRecovery ends_recovery;

// Builds the rule through the general overload with no action and no operand, so the text gets the
// same parsing and checks, and then sets the flag. An error rule made this way cannot also have an
// action.
consteval GrammarRule rule(int number, const char* text, EndsRecovery) {
  GrammarRule r = rule(number, text);
  r.ends_recovery = true;
  return r;
}

}  // namespace

// One rule to a line, however long, with the action its reduction calls and
// the $k that action takes.
// clang-format off
constexpr GrammarRule grammar_rules[] = {
    rule(0, "start -> program"),
    rule(1, "program -> constant_section global_section prototype_section function_section main_section"),
    rule(2, "constant_section -> constant_declarations", RuleAction::end_constant_section),
    rule(3, "global_section -> global_declarations", RuleAction::end_global_section),
    rule(4, "prototype_section -> prototype_declarations", RuleAction::end_prototype_section),
    rule(5, "function_section -> function_definitions", RuleAction::begin_main),
    rule(6, "constant_declarations -> (empty)"),
    rule(7, "constant_declarations -> constant_declarations constant_declaration"),
    rule(8, "constant_declaration -> CONST IDENTIFIER expression \";\"", RuleAction::declare_constant, 2),
    rule(9, "global_declarations -> (empty)"),
    rule(10, "global_declarations -> global_declarations global_declaration"),
    rule(11, "global_declaration -> type_name global_item_list \";\"", RuleAction::set_declared_type),
    rule(12, "global_item_list -> global_item"),
    rule(13, "global_item_list -> global_item_list \",\" global_item"),
    rule(14, "global_item -> global_declarator"),
    rule(15, "global_item -> global_declarator \"=\" initializer"),
    rule(16, "type_name -> CHAR"),
    rule(17, "type_name -> INT"),
    rule(18, "type_name -> PNT"),
    rule(19, "global_declarator -> IDENTIFIER", RuleAction::declare_global, 1),
    rule(20, "global_declarator -> IDENTIFIER \"[\" expression \"]\"", RuleAction::declare_global, 1),
    rule(21, "initializer -> \"{\" expression_list \"}\""),
    rule(22, "initializer -> expression"),
    rule(23, "expression_list -> expression_list \",\" expression"),
    rule(24, "expression_list -> expression"),
    rule(25, "prototype_declarations -> (empty)"),
    rule(26, "prototype_declarations -> prototype_declaration prototype_declarations"),
    rule(27, "prototype_declaration -> PROTO type_name IDENTIFIER \":\"", RuleAction::declare_prototype, 3),
    rule(28, "function_definitions -> (empty)"),
    rule(29, "function_definitions -> function_definition function_definitions"),
    rule(30, "function_definition -> function_head local_declarations \";\" block", RuleAction::end_function),
    rule(31, "function_definition -> function_head block", RuleAction::end_function),
    rule(32, "function_head -> FUNC type_name IDENTIFIER parameter_part \":\"", RuleAction::define_function, 3),
    rule(33, "function_head -> FUNC type_name FUNCTION_NAME parameter_part \":\"", RuleAction::define_function, 3),
    rule(34, "parameter_part -> (empty)"),
    rule(35, "parameter_part -> \"(\" parameter_groups \")\""),
    rule(36, "parameter_groups -> parameter_group"),
    rule(37, "parameter_groups -> parameter_groups \";\" parameter_group"),
    rule(38, "parameter_group -> type_name parameter_list", RuleAction::set_declared_type),
    rule(39, "parameter_list -> parameter"),
    rule(40, "parameter_list -> parameter_list \",\" parameter"),
    rule(41, "parameter -> IDENTIFIER", RuleAction::declare_parameter, 1),
    rule(42, "parameter -> IDENTIFIER \"[\" expression \"]\"", RuleAction::declare_parameter, 1),
    rule(43, "local_declarations -> local_declaration"),
    rule(44, "local_declarations -> local_declarations \";\" local_declaration"),
    rule(45, "local_declaration -> type_name local_declarator_list", RuleAction::set_declared_type),
    rule(46, "local_declaration -> CONST type_name local_declarator_list",
         RuleAction::set_declared_type),
    rule(47, "local_declarator_list -> local_declarator"),
    rule(48, "local_declarator_list -> local_declarator_list \",\" local_declarator"),
    rule(49, "local_declarator -> IDENTIFIER", RuleAction::declare_local_variable, 1),
    rule(50, "local_declarator -> IDENTIFIER \"[\" expression \"]\"", RuleAction::declare_local_variable, 1),
    rule(51, "main_section -> main_body"),
    rule(52, "main_body -> block"),
    rule(53, "block -> \"{\" statement_list \"}\""),
    rule(54, "block -> \"{\" \"}\""),
    rule(55, "block -> \"{\" error \"}\"", ends_recovery),
    rule(56, "block -> \"{\" error \";\" statement_list \"}\"", ends_recovery),
    rule(57, "statement_list -> statement \";\""),
    rule(58, "statement_list -> statement \";\" statement_list"),
    rule(59, "statement -> expression"),
    rule(60, "statement -> block"),
    rule(61, "statement -> IF \"(\" expression \")\" statement"),
    rule(62, "statement -> IF \"(\" expression \")\" statement ELSE statement"),
    rule(63, "statement -> WHILE \"(\" expression \")\" statement"),
    rule(64, "statement -> DO statement UNTIL \"(\" expression \")\""),
    rule(65, "statement -> INLINE \"(\" expression_list \")\""),
    rule(66, "statement -> RETURN expression"),
    rule(67, "statement -> EXIT"),
    rule(68, "statement -> BREAK"),
    rule(69, "statement -> \"[\" statement_list \"]\""),
    rule(70, "expression -> assignment_expression"),
    rule(71, "assignment_expression -> relational_expression"),
    rule(72, "assignment_expression -> assignment_expression assignment_operator relational_expression"),
    rule(73, "assignment_operator -> \"=\""),
    rule(74, "assignment_operator -> ADD_ASSIGN"),
    rule(75, "assignment_operator -> SUB_ASSIGN"),
    rule(76, "assignment_operator -> MUL_ASSIGN"),
    rule(77, "assignment_operator -> DIV_ASSIGN"),
    rule(78, "assignment_operator -> MOD_ASSIGN"),
    rule(79, "assignment_operator -> AND_ASSIGN"),
    rule(80, "assignment_operator -> OR_ASSIGN"),
    rule(81, "assignment_operator -> HASH_ASSIGN"),
    rule(82, "assignment_operator -> SHL_ASSIGN"),
    rule(83, "assignment_operator -> SHR_ASSIGN"),
    rule(84, "relational_expression -> additive_expression"),
    rule(85, "relational_expression -> relational_expression relational_operator additive_expression"),
    rule(86, "relational_operator -> NE"),
    rule(87, "relational_operator -> EQ"),
    rule(88, "relational_operator -> \">\""),
    rule(89, "relational_operator -> \"<\""),
    rule(90, "relational_operator -> GE"),
    rule(91, "relational_operator -> LE"),
    rule(92, "additive_expression -> multiplicative_expression"),
    rule(93, "additive_expression -> additive_expression additive_operator multiplicative_expression"),
    rule(94, "additive_operator -> \"+\""),
    rule(95, "additive_operator -> \"-\""),
    rule(96, "additive_operator -> \"|\""),
    rule(97, "additive_operator -> \"#\""),
    rule(98, "additive_operator -> SHL"),
    rule(99, "additive_operator -> SHR"),
    rule(100, "multiplicative_expression -> unary_expression"),
    rule(101, "multiplicative_expression -> multiplicative_expression multiplicative_operator unary_expression"),
    rule(102, "multiplicative_operator -> \"*\""),
    rule(103, "multiplicative_operator -> \"/\""),
    rule(104, "multiplicative_operator -> \"%\""),
    rule(105, "multiplicative_operator -> \"&\""),
    rule(106, "unary_expression -> primary"),
    rule(107, "unary_expression -> unary_operator unary_expression"),
    rule(108, "unary_operator -> \"+\""),
    rule(109, "unary_operator -> \"-\""),
    rule(110, "unary_operator -> \"!\""),
    rule(111, "unary_operator -> \"~\""),
    rule(112, "unary_operator -> CHAR"),
    rule(113, "unary_operator -> INT"),
    rule(114, "unary_operator -> PNT"),
    rule(115, "unary_operator -> \"&\""),
    rule(116, "primary -> NUMBER"),
    rule(117, "primary -> STRING"),
    rule(118, "primary -> CHARACTER"),
    rule(119, "primary -> \"(\" expression \")\""),
    rule(120, "primary -> call"),
    rule(121, "primary -> variable"),
    rule(122, "call -> FUNCTION_NAME arguments", RuleAction::use_function, 1),
    rule(123, "call -> LIBRARY_NAME arguments", RuleAction::use_library, 1),
    rule(124, "arguments -> (empty)"),
    rule(125, "arguments -> \"(\" expression_list \")\""),
    rule(126, "variable -> location"),
    rule(127, "variable -> location subscript"),
    rule(128, "subscript -> \"[\" expression \"]\""),
    rule(129, "location -> IDENTIFIER", RuleAction::use_variable, 1),
    rule(130, "location -> \"@\" primary"),
    rule(131, "location -> \"*\" primary"),
    rule(132, "location -> \"^\" primary"),
};
// clang-format on
static_assert(std::size(grammar_rules) == grammar_rule_count);

namespace {

// Rule numbers are typed by hand in the table, while readers index the table by number. Swapping
// two rows or inserting one without renumbering those after it makes this false. The size check
// above keeps the loop inside the array.
consteval bool rules_are_numbered_in_order() {
  for (int r = 0; r < grammar_rule_count; ++r) {
    if (grammar_rules[r].number != r) return false;
  }
  return true;
}
static_assert(rules_are_numbered_in_order(), "each rule sits at the index of its number");

// Nonterminals are numbered in the order in which the rule list first
// mentions them, on either side; every one has a rule of its own.
consteval bool nonterminals_are_numbered_by_first_appearance() {
  // `next` is the lowest number not seen yet. Rule 0 mentions 0 and 1 and leaves it at 2; rule 1
  // then mentions 2 to 6 in order and leaves it at 7, ready for constant_declarations in rule 2.
  int next = 0;
  bool has_rule[grammar_nonterminal_count + 1] = {};
  for (const GrammarRule& r : grammar_rules) {
    has_rule[r.lhs] = true;
    // A number above `next` means that one was skipped; a number below it has been seen before and
    // is fine.
    if (r.lhs > next) return false;
    if (r.lhs == next) ++next;
    for (int k = 0; k < r.length; ++k) {
      // Token codes are not negative, so they turn into zero or less here. The left side of rule 0
      // has already raised `next` to 1, so they match neither test and need no branch of their
      // own.
      const int n = -r.rhs[static_cast<std::size_t>(k)];
      if (n > next) return false;
      if (n == next) ++next;
    }
  }
  // Reaching 52 shows that the rules mention each number from 0 to 51, so no entry of
  // nonterminal_names is left over.
  if (next != grammar_nonterminal_count + 1) return false;
  // Being mentioned is not enough: a nonterminal that stands only on right sides would have no
  // rule to reduce to it.
  for (bool b : has_rule) {
    if (!b) return false;
  }
  return true;
}
static_assert(nonterminals_are_numbered_by_first_appearance());

consteval int longest_rule() {
  int longest = 0;
  for (const GrammarRule& r : grammar_rules) longest = r.length > longest ? r.length : longest;
  return longest;
}
// Asks for equality, not just an upper bound, so that rhs is no larger than the grammar needs.
// Rule 62, the IF with ELSE, has exactly seven symbols; if it is shortened or moved,
// max_rule_length and this check must be looked at again.
static_assert(longest_rule() == max_rule_length && grammar_rules[62].length == max_rule_length);

}  // namespace

}  // namespace talint
