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
  // As much of a number's text as a note quotes: past 40 characters it
  // shows the first 37.
  static constexpr std::size_t kNumberKept = 41;

  int32_t code = 0;  // 0: none
  int32_t value = 0;
  SourceRange range;
  uint8_t number_size = 0;
  char number[kNumberKept] = {};
  std::string text;  // as a message shows it, once settle_recent_texts has made it
};

// A name as it stands in the source: its index in the name pool.
struct NameMention {
  int32_t name = -1;
  SourceRange range;
};
// A name and where it begins, for the names of a statement, of which there
// is one for every few tokens.
struct NamePlace {
  int32_t name = -1;
  SourcePosition begin;
};

struct Guidance {
  // The last tokens shifted, in a ring; see shifted_back.
  std::array<ShiftedToken, 8> recent;  // a power of two, for the index
  std::size_t shifted = 0;
  // The names read since the last ';', '{' or '}' was shifted, where the
  // statement being parsed began, and whether a token of it was shifted.
  std::vector<NamePlace> statement_names;
  SourcePosition statement_start;
  // The '{' and '(' shifted and not yet closed, innermost last.
  std::vector<NameMention> open;  // the bracket's code as the name
  // A function head read as far as its name and not yet defined.
  int32_t head_name = -1;
  bool in_parameters = false;
  // Text the parser read and then dropped, with the names that stand in it.
  std::vector<SourceRange> skipped;
  std::vector<NamePlace> skipped_names;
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
  // Where the last shift of error ended, and the count of shifts then.
  SourcePosition error_shift_end;
  std::size_t shifted_at_error = SIZE_MAX;
  int64_t syntax_errors = 0;   // those guided so far
  int64_t undefined_uses = 0;  // the same
  // What the next shift looks at beyond the ring, as bits of ShiftWatch:
  // while it is 0 a shift of a token without a role of its own does nothing more.
  uint8_t watch = 1;
};

enum ShiftWatch : uint8_t {
  kWatchStatement =
      1,           // no token of the statement begun at the last ';', '{' or '}' is shifted yet
  kWatchHead = 2,  // a 'func' was shifted lately: a function's head may follow
};
inline bool statement_begun(const Guidance& g) { return (g.watch & kWatchStatement) == 0; }

// The token shifted `back` shifts ago (1 the last one); code 0 when none.
inline const ShiftedToken& shifted_back(const Guidance& g, std::size_t back) {
  static const ShiftedToken kNone;
  if (back == 0 || back > g.shifted || back > g.recent.size()) return kNone;
  return g.recent[(g.shifted - back) & (g.recent.size() - 1)];
}

// The hooks below run on every token, and on a clean source find nothing to
// do: the common path is inline, in a few instructions, and only a token
// that may change what is known goes out of line.

// Where the last token shifted, the error token included, ends; `none` when
// nothing was shifted.
inline SourcePosition last_shift_end(const Guidance& g, SourcePosition none) {
  if (g.shifted_at_error == g.shifted) return g.error_shift_end;
  return g.shifted > 0 ? shifted_back(g, 1).range.end : none;
}

// What a token read after a syntax error may add to its record.
void guide_token_read_after_error(Run& run, int32_t code);
// Each token as the parse reads it (`code`, the scanner's value), standing at `where`.
inline void guide_token_read(Run& run, Guidance& g, int32_t code, int32_t value,
                             const SourceRange& where) {
  // Either is -1 when unset: their & is negative only when both are.
  if ((g.comment_fix & g.pending_slash) >= 0) [[unlikely]]
    guide_token_read_after_error(run, code);
  if (code == IDENTIFIER || code == FUNCTION_NAME || code == LIBRARY_NAME) {
    g.statement_names.push_back({value, where.begin});
  }
}

// The code of the token shifted `back` shifts ago, for back <= 8: the ring
// starts with code 0 in every place and is filled in order, so a place not
// yet written holds 0, and no bound is tested.
inline int32_t shifted_code(const Guidance& g, std::size_t back) {
  return g.recent[(g.shifted - back) & (g.recent.size() - 1)].code;
}

// The tokens whose shift has a role of its own: those that open, close or
// separate, 'func', and a number, whose text is kept.
inline constexpr std::array<bool, kTokenSymbolCount> shift_markers = [] {
  std::array<bool, kTokenSymbolCount> marker{};
  for (const int32_t code : {int32_t{NUMBER}, int32_t{FUNC}, int32_t{'('}, int32_t{')'},
                             int32_t{':'}, int32_t{';'}, int32_t{'{'}, int32_t{'}'}}) {
    marker[static_cast<std::size_t>(code)] = true;
  }
  return marker;
}();
// A shift that a marker or what is watched asks more of.
void guide_watched_shift(Run& run, ShiftedToken& t);
// Each token as the parse shifts it, standing at `where`.
inline void guide_token_shifted(Run& run, Guidance& g, int32_t code, int32_t value,
                                const SourceRange& where) {
  ShiftedToken& t = g.recent[g.shifted++ & (g.recent.size() - 1)];
  t.code = code;
  t.value = value;
  t.range = where;
  const bool marker = static_cast<uint32_t>(code) < shift_markers.size() &&
                      shift_markers[static_cast<std::size_t>(code)];
  if ((marker | g.watch) != 0) [[unlikely]]
    guide_watched_shift(run, t);
}
// The shift of the error token, which recovery makes.
inline void guide_error_shifted(Guidance& g, const SourceRange& where) {
  g.error_shift_end = where.end;
  g.shifted_at_error = g.shifted;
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
