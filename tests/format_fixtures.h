// Hand-made results of one run over four sources, as the checker reports
// them: every renderer's test reads these, and the validators read what the
// renderers make of them.
#pragma once

#include <string>
#include <vector>

#include "src/format/source_result.h"
#include "src/ground/rules.h"

namespace talint_test {

inline talint::DiagnosticRecord record(std::string_view rule, talint::SourceRange range,
                                       int64_t classic_line, std::string message,
                                       std::string name = {}) {
  talint::DiagnosticRecord r;
  r.rule = talint::rule_id(rule);
  r.range = range;
  r.classic_line = classic_line;
  r.classic_message = message;
  r.message = std::move(message);
  r.name = std::move(name);
  return r;
}

inline talint::SourceRange range(int64_t line, int64_t column, int64_t end_line,
                                 int64_t end_column) {
  return {{line, column}, {end_line, end_column}};
}

inline talint::DiagnosticNote note(std::string text) { return {std::move(text), false, {}}; }
inline talint::DiagnosticNote note(std::string text, talint::SourceRange r) {
  return {std::move(text), true, r};
}

// prog.src: a misspelt name after a tab, a global never used, a comment left
// open on a line with a two-byte character. sub/b.src: a redeclaration and a
// syntax error after a string with a two-byte character. missing.src could
// not be opened. Standard input ends inside a block.
inline constexpr std::string_view kProgText =
    "int total, spare;\n"
    "func int twice(int n): int r; {\n"
    "\tr = n * 2; return totl;\n"
    "}\n"
    "{ total = twice(1); }\n"
    "/* caf\xc3\xa9\n";
inline constexpr std::string_view kBText =
    "int n, n;\n"
    "{ n = \"\xc3\xa9\" x; }\n";
inline constexpr std::string_view kStdinText = "{ x = 1;\n";

inline std::vector<talint::SourceResult> four_sources() {
  std::vector<talint::SourceResult> sources(4);
  talint::SourceResult& prog = sources[0];
  prog.name = "prog.src";
  prog.listing = "prog.lst";
  prog.text = kProgText;
  prog.records.push_back(
      record("undefined", range(3, 20, 3, 24), 3, "Undefined variable. (totl)", "totl"));
  prog.records.back().notes.push_back(note("did you mean 'total'?"));
  prog.records.back().fixes.push_back(
      {"Replace 'totl' with 'total'", {{range(3, 20, 3, 24), "total"}}, true});
  prog.records.push_back(
      record("unclosed-comment", range(6, 1, 7, 1), 7, "Comment not closed. (line 6)"));
  prog.records.push_back(record("unused-global", range(1, 12, 1, 17), 7,
                                "Global variable never used. (spare)", "spare"));
  prog.records.back().fixes.push_back(
      {"Remove the unused 'spare'", {{range(1, 10, 1, 17), ""}}, false});

  talint::SourceResult& b = sources[1];
  b.name = "sub/b.src";
  b.listing = "sub/b.lst";
  b.text = kBText;
  b.records.push_back(
      record("redeclared", range(1, 8, 1, 9), 1, "Variable redeclaration. (n)", "n"));
  b.records.back().notes.push_back(note("first declared here", range(1, 5, 1, 6)));
  b.records.push_back(record("syntax", range(2, 12, 2, 13), 2, "syntax error (near x)"));
  b.records.back().notes.push_back(note("expected ';'"));
  // After the string, whose "\xc3\xa9" is two bytes and one character.
  b.records.back().fixes.push_back({"Insert ';'", {{range(2, 11, 2, 11), ";"}}, true});

  talint::SourceResult& missing = sources[2];
  missing.name = "missing.src";
  missing.checked = false;
  missing.problem = "cannot open: No such file or directory";

  talint::SourceResult& input = sources[3];
  input.name = "<stdin>";
  input.text = kStdinText;
  input.records.push_back(
      record("undefined", range(1, 3, 1, 4), 1, "Undefined variable. (x)", "x"));
  input.records.push_back(record("syntax", range(2, 1, 2, 1), 2, "syntax error (near \xff)"));
  input.records.back().message = "syntax error (near end of input)";
  return sources;
}

}  // namespace talint_test
