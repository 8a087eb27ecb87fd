// What a check that keeps records learns around its syntax errors, for the
// hints the structured outputs give: the tokens shifted last, the brackets
// still open, the names in text the parser skipped, and where the parse
// stopped. The classic run keeps none of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/ground/diagnostic_record.h"
#include "src/ground/source_range.h"
#include "src/parser/expected_tokens.h"
#include "src/scanner/token.h"

namespace talint {

struct Run;

struct ShiftedToken {
  int32_t code = 0;  // 0: none
  int32_t value = 0;
  SourceRange range;
  std::string text;  // as a message shows it: kept for a number, else see settle_recent_texts
};

// A name as it stands in the source: its index in the name pool.
struct NameMention {
  int32_t name = -1;
  SourceRange range;
};

struct Guidance {
  // The last tokens shifted, in a ring; see shifted_back.
  std::array<ShiftedToken, 8> recent;  // a power of two, for the index
  std::size_t shifted = 0;
  // The names read since the last ';', '{' or '}' was shifted, where the
  // statement being parsed began, and whether a token of it was shifted.
  std::vector<NameMention> statement_names;
  SourcePosition statement_start;
  bool statement_begun = false;
  // The '{' and '(' shifted and not yet closed, innermost last.
  std::vector<NameMention> open;  // the bracket's code as the name
  // A function head read as far as its name and not yet defined.
  int32_t head_name = -1;
  bool in_parameters = false;
  // Text the parser read and then dropped, with the names that stand in it.
  std::vector<SourceRange> skipped;
  std::vector<NameMention> skipped_names;
  std::vector<int32_t> skipped_definitions;  // functions whose head stands in it
  // The record of the last syntax error, when the token after it may still
  // give a hint ("//" is read as two tokens); -1 for none.
  std::ptrdiff_t pending_slash = -1;
  SourcePosition slash_end;
  // The record whose "//" comment is to become "/* ... */", while the rest of
  // its line is read: the slashes and the end of the last token on the line.
  std::ptrdiff_t comment_fix = -1;
  SourceRange comment_slashes;
  SourcePosition comment_end;
  bool comment_fixable = true;  // no literal on the line, whose end could hide, and no "*/"
  bool comment_last_star = false;
  // Block declarations ("int k;" in a block): each name, and where it stands.
  std::vector<NameMention> block_declarations;
  bool error_shift = false;    // the engine's next token_range is the shift of error
  int64_t syntax_errors = 0;   // those guided so far
  int64_t undefined_uses = 0;  // the same
};

// The token shifted `back` shifts ago (1 the last one); code 0 when none.
inline const ShiftedToken& shifted_back(const Guidance& g, std::size_t back) {
  static const ShiftedToken kNone;
  if (back == 0 || back > g.shifted || back > g.recent.size()) return kNone;
  return g.recent[(g.shifted - back) & (g.recent.size() - 1)];
}

// The hooks below run on every token, and on a clean source find nothing to
// do: the common path is inline, in a few instructions, and only a token
// that may change what is known goes out of line.

// What a token read after a syntax error may add to its record.
void guide_token_read_after_error(Run& run, int32_t code);
// Each token as the parse reads it (`code`, the scanner's value), standing at `where`.
inline void guide_token_read(Run& run, Guidance& g, int32_t code, int32_t value,
                             const SourceRange& where) {
  if (g.comment_fix >= 0 || g.pending_slash >= 0) [[unlikely]] {
    guide_token_read_after_error(run, code);
  }
  if (code == IDENTIFIER || code == FUNCTION_NAME || code == LIBRARY_NAME) {
    g.statement_names.push_back({value, where});
  }
}

// A shifted token that opens, closes or separates, or a number, whose text is kept.
void guide_marker_shifted(Run& run, ShiftedToken& t);
// Each token as the parse shifts it, standing at `where`.
inline void guide_token_shifted(Run& run, Guidance& g, int32_t code, int32_t value,
                                const SourceRange& where) {
  if (g.error_shift) [[unlikely]] {
    g.error_shift = false;
    return;
  }
  ShiftedToken& t = g.recent[g.shifted++ & (g.recent.size() - 1)];
  t.code = code;
  t.value = value;
  t.range = where;
  // Only a number's text is kept now; the others' is worked out when a hint
  // needs it (settle_recent_texts).
  if (!t.text.empty()) [[unlikely]]
    t.text.clear();
  switch (code) {
    case IDENTIFIER:
    case FUNCTION_NAME: {
      const int32_t type = shifted_back(g, 2).code;
      if (type >= CHAR && type <= PNT && shifted_back(g, 3).code == FUNC) g.head_name = value;
      break;
    }
    case NUMBER:
    case '(':
    case ')':
    case ':':
    case ';':
    case '{':
    case '}':
      return guide_marker_shifted(run, t);
    default:
      break;
  }
  if (!g.statement_begun) {
    g.statement_start = where.begin;
    g.statement_begun = true;
  }
}
void guide_recovering(Run& run);
void guide_discarding(Run& run);
// What the structured outputs say of a syntax error: the message, when it is
// not the classic one's, where it stands, when that is not the token at which
// it showed, and its notes.
struct SyntaxGuidance {
  std::string message;
  bool moved = false;
  SourceRange range;
  std::vector<DiagnosticNote> notes;
  std::vector<Fix> fixes;  // what the hint names, as edits
};
// A syntax error about to be reported, with the stack as the offending token
// found it.
SyntaxGuidance guide_syntax_error(Run& run, const ReadConfiguration& at);
// The record it was given, or kNoRecord.
void guide_syntax_reported(Run& run, int32_t record);
// A use of a variable just checked; `records_before` the count of records before it.
void guide_variable_use(Run& run, std::size_t records_before);
void guide_function_defined(Run& run);

// After the listing's totals: when the parse stopped before the end of the
// source, reads the rest without parsing it and says so on the error that
// stopped it; then leaves out the "never used" and "not defined" records
// that the skipped text contradicts. `first` is the run's first record.
void finish_guidance(Run& run, int parse_result, std::size_t first);

}  // namespace talint
