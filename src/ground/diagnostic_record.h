// One diagnostic as every output reads it: the classic line and text, and
// where exactly the fault stands. The renderers (classic, gnu, pretty, json,
// sarif, the language server) read these records, never each other's text.
// A record is complete when it is made: its notes come with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/rules.h"
#include "src/ground/source_range.h"

namespace talint {

struct DiagnosticNote {
  std::string text;        // "first declared here", "did you mean 'total'?"
  bool has_range = false;  // a hint may stand on its own
  SourceRange range;
};

// A change to the source: the text from `range.begin` to `range.end` (empty
// for an insertion) becomes `new_text`.
struct TextEdit {
  SourceRange range;
  std::string new_text;
};

// What would correct a diagnostic. A safe fix makes only the correction its
// title states, so a tool may apply it without a person reading it; another
// is offered, never applied unasked.
struct Fix {
  std::string title;  // "Replace 'totl' with 'total'"
  std::vector<TextEdit> edits;
  bool safe = false;
};

struct DiagnosticRecord {
  RuleId rule = RuleId::syntax;  // its text, severity and help are in RULES
  SourceRange range;
  int64_t classic_line = 0;  // the line the classic output prints
  // What every output but the classic one shows: a syntax error at the end
  // of input names "end of input" there, not the raw byte.
  std::string message;
  // The classic text after "Error FILE LINE : ", without its line end, when
  // it is not `message`; empty when it is, as for most, which keeps a record
  // smaller. Read it with classic_message_of.
  std::string classic_message;
  std::string name;  // the name it concerns, empty for none
  std::vector<DiagnosticNote> notes;
  std::vector<Fix> fixes;
};

inline Severity severity_of(const DiagnosticRecord& record) {
  return rule_info(record.rule).severity;
}
inline std::string_view rule_name(const DiagnosticRecord& record) {
  return rule_info(record.rule).id;
}
inline std::string_view classic_message_of(const DiagnosticRecord& record) {
  return record.classic_message.empty() ? std::string_view(record.message)
                                        : std::string_view(record.classic_message);
}

}  // namespace talint
