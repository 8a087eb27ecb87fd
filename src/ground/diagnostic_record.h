// One diagnostic as every output reads it: the classic line and text, and
// where exactly the fault stands. The renderers (classic, gnu, pretty, json,
// sarif, the language server) read these records, never each other's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/source_range.h"

namespace talint {

enum class Severity : uint8_t { error, warning };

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
  SourceRange range;
  int64_t classic_line = 0;  // the line the classic output prints
  Severity severity = Severity::error;
  std::string_view rule;  // "syntax", "undefined", "unused-global", ...
  std::string message;    // the classic text after "Error FILE LINE : ", no line end
  // What the other outputs show where it differs from `message`: a syntax
  // error at the end of input names "end of input", not the raw byte. Empty
  // when it is `message`.
  std::string shown_message;
  std::string name;  // the name it concerns, empty for none
  std::vector<DiagnosticNote> notes;
  std::vector<Fix> fixes;
};

}  // namespace talint
