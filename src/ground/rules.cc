/*
 * Holds the one table of rules, finds a rule's position by its id and spells out severities.
 * Position is what ties the parts together: rule_info uses a RuleId directly as an index into the
 * table, and the SARIF log's ruleIndex values are expected to match it. The texts are views of
 * string literals, so they stay valid for the whole run.
 */
#include "src/ground/rules.h"

namespace talint {

// Each entry gives id, severity, summary, description and help, in that order. Adjacent literals
// join with nothing between them, so a piece that continues needs its own space at the end. A new
// rule needs an entry here, an enumerator at the same place in RuleId and a higher kRuleCount. The
// assertion below compares only the last enumerator with the count: it does not notice two entries
// swapped, and a missing entry would compile as a last element with empty texts.
const std::array<RuleInfo, kRuleCount> RULES = {{
    {"syntax", Severity::error, "Syntax error",
     "The grammar does not allow this token here. Inside a block the check goes on after "
     "the next ';' or '}'; outside every block it stops.",
     "Look at the token named and at what comes just before it: a missing ';' after a "
     "statement, a ';' before 'else', or a bracket left open."},
    {"stack-overflow", Severity::error, "Parser stack overflow",
     "The program nests deeper than the parser's stack of 1,000,000 places can hold, as "
     "about a million nested parentheses do. The check stops here.",
     "Compute deep expressions in steps, through variables, and split very long blocks."},
    {"redeclared", Severity::error, "Name declared twice",
     "A global variable declared twice, a parameter or local variable declared twice in one "
     "function, a function defined twice, or a prototype or function named like a global "
     "variable.",
     "Rename one of the two declarations, or remove the second."},
    {"undefined", Severity::error, "Undefined variable",
     "A name that is neither a parameter or local variable of the current function nor a "
     "global variable; also a call of a function that has neither a prototype nor an "
     "earlier definition.",
     "Declare the variable or correct its spelling; declare a function with a prototype "
     "before its first call."},
    {"unused-global", Severity::warning, "Global variable never used",
     "A global variable that no function body and not the main body uses. Uses in the "
     "initial value or array size of another global do not count.",
     "Remove the declaration, or use the variable."},
    {"unused-local", Severity::warning, "Local variable never used",
     "A local variable that its function never uses.",
     "Remove the declaration, or use the variable."},
    {"unused-parameter", Severity::warning, "Parameter never used",
     "A parameter that its function never uses.",
     "Remove the parameter from the function and from its calls, or use it."},
    {"undefined-function", Severity::error, "Function declared but never defined",
     "A prototype that no definition follows, whether the function is called or not.",
     "Define the function after the prototypes, or remove the prototype and its calls."},
    {"unused-function", Severity::warning, "Function never called",
     "A function that is defined and never called. A call from its own body counts.",
     "Remove the function, or call it."},
    {"unclosed-comment", Severity::error, "Comment not closed",
     "The source ends inside a comment; the rest of the file is part of it.",
     "Close the comment with '*/'."},
    {"unclosed-string", Severity::error, "String not closed",
     "The source ends inside a string; the rest of the file is part of it.",
     "Close the string with '\"'."},
    {"unclosed-character", Severity::error, "Character constant not closed",
     "The source ends inside a character constant; the rest of the file is part of it.",
     "Close the character constant with \"'\"."},
}};

// RuleId names the rules in the table's order.
static_assert(static_cast<int>(RuleId::unclosed_character) == kRuleCount - 1);

// Compares ids exactly, in table order: "undefined" gives 3. An unknown id gives -1, which a
// caller must rule out before using the result as an index.
int rule_index(std::string_view id) {
  for (int i = 0; i < kRuleCount; ++i) {
    if (RULES[i].id == id) return i;
  }
  return -1;
}

// Every value other than `error` comes out as "warning", so a third severity would need its own
// case here. The SARIF tests expect these same words as the level of a rule, so changing the
// spelling changes that output.
std::string_view severity_name(Severity severity) {
  return severity == Severity::error ? "error" : "warning";
}

}  // namespace talint
