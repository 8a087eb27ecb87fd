/*
 * Holds the table of diagnostic rules with the texts shown for them, and the lookups that turn the
 * words of a rule list into a set of bits. The example arrays come first because the table's rows
 * point at them. A rule's row number is its identity throughout: rule_index gives it, rule_bit
 * shifts by it and RuleCounts is indexed with it. Reordering rows therefore changes what a mask or
 * a count means unless RuleId changes with them.
 */
#include "src/ground/rules.h"

namespace talint {

namespace {

// The examples doc/language.md shows for each rule; its test runs them.
constexpr RuleExample kSyntaxExamples[] = {
    {"int count;\n{ count = ; }\n",
     "Error prog.src 2 : syntax error (near ;)\n\n\t1 Error detected.\n",
     "Fix: complete the statement.", "int count;\n{ count = 0; }\n"},
};
// One program for each of the rule's three messages. In each, the second error follows from the
// first: the declaration that lost the clash gets no uses, so it is reported as never used too,
// and the tally counts both.
constexpr RuleExample kRedeclaredExamples[] = {
    {"func int twice(int n): int n; { return n * 2; }\n{ twice(1); }\n",
     "Error prog.src 1 : Variable redeclaration. (n)\n"
     "Error prog.src 1 : Local variable never used. (n)\n\n\t2 Errors detected.\n",
     "Fix: drop the second declaration.",
     "func int twice(int n): { return n * 2; }\n{ twice(1); }\n"},
    {"int count;\nfunc int count: { return 1; } { count; }\n",
     "Error prog.src 2 : Global variable already exist. (count)\n"
     "Error prog.src 3 : Global variable never used. (count)\n\n\t2 Errors detected.\n",
     "Fix: give the function its own name.",
     "int count;\nfunc int next: { count += 1; return count; } { next; }\n"},
    {"func int one: { return 1; }\nfunc int one: { return 2; } { one; }\n",
     "Error prog.src 2 : Function redeclaration. (one)\n"
     "Error prog.src 3 : Function never used. (one)\n\n\t2 Errors detected.\n",
     "Fix: rename or remove the second.",
     "func int one: { return 1; }\nfunc int two: { return 2; } { one; two; }\n"},
};
constexpr RuleExample kUndefinedExamples[] = {
    {"int total;\n{ totl = 1; total = 2; }\n",
     "Error prog.src 2 : Undefined variable. (totl)\n\n\t1 Error detected.\n",
     "Fix: spell the name as declared, or declare it.", "int total;\n{ total = 1; total = 2; }\n"},
    {"func int first: { return second; }\nfunc int second: { return 2; } { first; }\n",
     "Error prog.src 1 : Undefined variable. (second)\n"
     "Error prog.src 3 : Function never used. (second)\n\n\t2 Errors detected.\n",
     "Fix: a prototype before the first call (or define `second` first).",
     "proto int second:\nfunc int first: { return second; }\nfunc int second: { return 2; } { "
     "first; }\n"},
};
constexpr RuleExample kUnusedGlobalExamples[] = {
    {"int count, spare;\n{ count = 1; }\n",
     "Error prog.src 3 : Global variable never used. (spare)\n\n\t1 Error detected.\n",
     "Fix: remove it, or use it.", "int count;\n{ count = 1; }\n"},
};
constexpr RuleExample kUnusedLocalExamples[] = {
    {"func int square(int n): int tmp; { return n * n; }\n{ square(3); }\n",
     "Error prog.src 1 : Local variable never used. (tmp)\n\n\t1 Error detected.\n",
     "Fix: remove it, or use it.", "func int square(int n): { return n * n; }\n{ square(3); }\n"},
};
constexpr RuleExample kUnusedParameterExamples[] = {
    {"func int pick(int a, b): {\n  return a;\n}\n{ pick(1, 2); }\n",
     "Error prog.src 3 : Local variable never used. (b)\n\n\t1 Error detected.\n",
     "Fix: drop the parameter from the function and its calls.",
     "func int pick(int a): {\n  return a;\n}\n{ pick(1); }\n"},
};
constexpr RuleExample kUndefinedFunctionExamples[] = {
    {"proto int later:\n{ later; }\n",
     "Error prog.src 3 : Function not defined. (later)\n\n\t1 Error detected.\n",
     "Fix: define the function after its prototype.",
     "proto int later:\nfunc int later: { return 1; } { later; }\n"},
};
// An empty main body is no error in itself, so the uncalled function is the one reported, and
// adding the call is the whole mend.
constexpr RuleExample kUnusedFunctionExamples[] = {
    {"func int helper: { return 1; }\n{ }\n",
     "Error prog.src 3 : Function never used. (helper)\n\n\t1 Error detected.\n",
     "Fix: call it, or remove it.", "func int helper: { return 1; }\n{ helper; }\n"},
};
// The first message carries two line numbers: 3 is where the source ends, and the 2 in parentheses
// is where the comment began. The comment takes in the closing brace, so a syntax error at the end
// of the source follows and the tally is 2.
constexpr RuleExample kUnclosedCommentExamples[] = {
    {"int x;\n{ x = 1; /* set x }\n",
     "Error prog.src 3 : Comment not closed. (line 2)\n"
     "Error prog.src 3 : syntax error (near \xFF)\n\n\t2 Errors detected.\n",
     "Fix: close the comment.", "int x;\n{ x = 1; /* set x */ }\n"},
};
constexpr RuleExample kUnclosedStringExamples[] = {
    {"{ puts(\"hello\");\n  puts(\"unfinished); }\n",
     "Error prog.src 3 : String not closed. (line 2)\n"
     "Error prog.src 3 : syntax error (near \xFF)\n\n\t2 Errors detected.\n",
     "Fix: close the string.", "{ puts(\"hello\");\n  puts(\"finished\"); }\n"},
};
// The open constant takes in the ';' and '}' after it, so the block has no end and a syntax error
// follows here too.
constexpr RuleExample kUnclosedCharacterExamples[] = {
    {"char c;\n{ c = 'x; }\n",
     "Error prog.src 3 : Character constant not closed. (line 2)\n"
     "Error prog.src 3 : syntax error (near \xFF)\n\n\t2 Errors detected.\n",
     "Fix: close the literal.", "char c;\n{ c = 'x'; }\n"},
};

}  // namespace

// Each row stands at the position of its RuleId, since rule_info indexes the table with the
// enumerator's value. A new rule needs a row, an enumerator at the same place and a larger
// kRuleCount; the assert after the table ties the last enumerator to that count, while the order
// in between is kept by hand. The spans point into the arrays above, which last as long as the
// program. An empty span, as for "stack-overflow", means that the rule has no example.
const std::array<RuleInfo, kRuleCount> RULES = {{
    {"syntax", Severity::error, "Syntax error",
     "The grammar does not allow this token here. Inside a block the check goes on after "
     "the next ';' or '}'; outside every block it stops.",
     "Look at the token named and at what comes just before it: a missing ';' after a "
     "statement, a ';' before 'else', or a bracket left open.",
     "The program cannot be compiled as it stands. Where the check stops, the rest of the "
     "source is not checked at all, and its names may be reported as never used.",
     "syntax error (near TOKEN)\n", kSyntaxExamples},
    {"stack-overflow",
     Severity::error,
     "Parser stack overflow",
     "The program nests deeper than the parser's stack of 1,000,000 places can hold, as "
     "about a million nested parentheses do. The check stops here.",
     "Compute deep expressions in steps, through variables, and split very long blocks.",
     "Nothing after this point is checked.",
     "parser stack overflow (near TOKEN)\n",
     {}},
    {"redeclared", Severity::error, "Name declared twice",
     "A global variable declared twice, a parameter or local variable declared twice in one "
     "function, a function defined twice, or a prototype or function named like a global "
     "variable.",
     "Rename one of the two declarations, or remove the second.",
     "Only one of the two can be meant: the uses all go to one of them, and the other is "
     "reported as never used.",
     "Variable redeclaration. (NAME)\nGlobal variable already exist. (NAME)\n"
     "Function redeclaration. (NAME)\n",
     kRedeclaredExamples},
    {"undefined", Severity::error, "Undefined variable",
     "A name that is neither a parameter or local variable of the current function nor a "
     "global variable; also a call of a function that has neither a prototype nor an "
     "earlier definition.",
     "Declare the variable or correct its spelling; declare a function with a prototype "
     "before its first call.",
     "The program cannot run: the name stands for nothing at that place. It is most often a "
     "misspelt name, or a declaration written inside a block.",
     "Undefined variable. (NAME)\n", kUndefinedExamples},
    {"unused-global", Severity::warning, "Global variable never used",
     "A global variable that no function body and not the main body uses. Uses in the "
     "initial value or array size of another global do not count.",
     "Remove the declaration, or use the variable.",
     "A variable nobody reads is clutter at best; at worst the code meant to use it uses "
     "another one by mistake.",
     "Global variable never used. (NAME)\n", kUnusedGlobalExamples},
    {"unused-local", Severity::warning, "Local variable never used",
     "A local variable that its function never uses.",
     "Remove the declaration, or use the variable.",
     "It is often left over after a change, or a sign that the function uses another "
     "variable where it meant this one.",
     "Local variable never used. (NAME)\n", kUnusedLocalExamples},
    {"unused-parameter", Severity::warning, "Parameter never used",
     "A parameter that its function never uses.",
     "Remove the parameter from the function and from its calls, or use it.",
     "Every call passes a value that is thrown away, and the function may be computing with "
     "the wrong variable.",
     "Local variable never used. (NAME)\n", kUnusedParameterExamples},
    {"undefined-function", Severity::error, "Function declared but never defined",
     "A prototype that no definition follows, whether the function is called or not.",
     "Define the function after the prototypes, or remove the prototype and its calls.",
     "A call of the function has nothing to run.", "Function not defined. (NAME)\n",
     kUndefinedFunctionExamples},
    {"unused-function", Severity::warning, "Function never called",
     "A function that is defined and never called. A call from its own body counts.",
     "Remove the function, or call it.",
     "Code that never runs is never tried either, and it is often a sign that a call was "
     "forgotten.",
     "Function never used. (NAME)\n", kUnusedFunctionExamples},
    {"unclosed-comment", Severity::error, "Comment not closed",
     "The source ends inside a comment; the rest of the file is part of it.",
     "Close the comment with '*/'.",
     "Everything after the comment's start is ignored, code included, so the check and the "
     "program both lose it.",
     "Comment not closed. (line N)\n", kUnclosedCommentExamples},
    {"unclosed-string", Severity::error, "String not closed",
     "The source ends inside a string; the rest of the file is part of it.",
     "Close the string with '\"'.",
     "Everything after the string's start is taken as its text, code included.",
     "String not closed. (line N)\n", kUnclosedStringExamples},
    {"unclosed-character", Severity::error, "Character constant not closed",
     "The source ends inside a character constant; the rest of the file is part of it.",
     "Close the character constant with \"'\".",
     "Everything after the constant's start is taken as its text, code included.",
     "Character constant not closed. (line N)\n", kUnclosedCharacterExamples},
}};

// RuleId names the rules in the table's order.
static_assert(static_cast<int>(RuleId::unclosed_character) == kRuleCount - 1);

// The match is exact, case included, so "Syntax" gives -1. The result has to be tested before it
// is cast to a RuleId, as parse_rule_list does.
int rule_index(std::string_view id) {
  for (int i = 0; i < kRuleCount; ++i) {
    if (RULES[i].id == id) return i;
  }
  return -1;
}

// Takes words off the front of the list and joins their bits. For "warning,syntax" the first word
// sets bits 4, 5, 6 and 8 and the second sets bit 0, giving 0x171. A rule named twice changes
// nothing. Spaces are not trimmed and an empty word names no rule, so "syntax, undefined",
// "syntax," and an empty list fail.
std::optional<RuleMask> parse_rule_list(std::string_view list, std::string& unknown) {
  RuleMask mask = 0;
  for (;;) {
    const std::size_t comma = list.find(',');
    // Without a comma, `comma` is npos and substr takes the whole rest of the list.
    const std::string_view word = list.substr(0, comma);
    if (word == "error" || word == "warning") {
      const Severity severity = word == "error" ? Severity::error : Severity::warning;
      for (int i = 0; i < kRuleCount; ++i) {
        if (RULES[i].severity == severity) mask |= rule_bit(static_cast<RuleId>(i));
      }
    } else if (const int index = rule_index(word); index >= 0) {
      mask |= rule_bit(static_cast<RuleId>(index));
    } else {
      // `unknown` is written on this path alone, and the bits gathered from earlier words are
      // dropped: one bad word fails the whole list.
      unknown = word;
      return std::nullopt;
    }
    // Tested after the word is handled, so that the last word counts too.
    if (comma == std::string_view::npos) return mask;
    list.remove_prefix(comma + 1);
  }
}

// Relies on `counts` being in the order of RULES. There are two severities, so the sums for both
// add up to the total of all counts.
int64_t count_of_severity(const RuleCounts& counts, Severity severity) {
  int64_t sum = 0;
  for (int i = 0; i < kRuleCount; ++i) {
    if (RULES[i].severity == severity) sum += counts[i];
  }
  return sum;
}

std::string_view severity_name(Severity severity) {
  return severity == Severity::error ? "error" : "warning";
}

}  // namespace talint
