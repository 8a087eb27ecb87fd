#include "src/check/guidance.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "src/check/run.h"
#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"
#include "src/scanner/token.h"

namespace talint {

namespace {

bool is_name_token(int32_t code) {
  return code == IDENTIFIER || code == FUNCTION_NAME || code == LIBRARY_NAME;
}
bool is_type_token(int32_t code) { return code == CHAR || code == INT || code == PNT; }

bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] | 0x20) != word[i]) return false;
  }
  return true;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The text of each recent token, made again each time, as the ring moves on:
// a number's as it was kept, a name's spelling, a keyword or an operator as
// it is written.
void settle_recent_texts(Run& run) {
  for (ShiftedToken& t : run.guidance.recent) {
    if (t.code <= 0) {
      t.text.clear();
    } else if (t.code == NUMBER) {
      t.text.assign(t.number, t.number_size);
    } else if (is_name_token(t.code)) {
      t.text = name_text(run.names, t.value);
    } else if (t.code < 256) {
      t.text.assign(1, static_cast<char>(t.code));
    } else {
      const std::string spoken = spoken_token(t.code);  // "'while'", "'+='"
      t.text = spoken.size() > 2 && spoken.front() == '\'' ? spoken.substr(1, spoken.size() - 2)
                                                           : spoken;
    }
  }
}

// A shifted token as a note quotes it.
std::string quoted(const ShiftedToken& t) {
  if (t.code == STRING) return "the string";
  if (t.code == CHARACTER) return "the character constant";
  if (t.text.size() > 40) return "'" + t.text.substr(0, 37) + "...'";
  return "'" + t.text + "'";
}

DiagnosticRecord* record_at(Run& run, std::ptrdiff_t index) {
  std::vector<DiagnosticRecord>* records = run.diagnostics.records;
  if (!records || index < 0 || static_cast<std::size_t>(index) >= records->size()) return nullptr;
  return &(*records)[static_cast<std::size_t>(index)];
}

void add_note(std::vector<DiagnosticNote>& notes, std::string text, const SourceRange& where) {
  notes.push_back({std::move(text), true, where});
}
void add_note(DiagnosticRecord& record, std::string text, const SourceRange& where) {
  add_note(record.notes, std::move(text), where);
}

const char kSlashHint[] = "TALON-- has no '//' comments: write a comment as '/* ... */'";

void move_statement_names(Guidance& g) {
  g.skipped_names.insert(g.skipped_names.end(), g.statement_names.begin(), g.statement_names.end());
  g.statement_names.clear();
}

// Extends the skipped text to `end`, or starts a new piece at `begin`.
void skip_text(Guidance& g, SourcePosition begin, SourcePosition end) {
  if (!g.skipped.empty() && !(g.skipped.back().end < begin)) {
    if (g.skipped.back().end < end) g.skipped.back().end = end;
    return;
  }
  g.skipped.push_back({begin, end});
}

Fix single_edit(std::string title, const SourceRange& range, std::string text) {
  return {std::move(title), {{range, std::move(text)}}, true};
}

bool begins_statement(int32_t code) {
  return code == 0 || code == ';' || code == '{' || code == '}';
}

// The hints for a habit brought from another language, recognised from the
// tokens shifted last and the one at which the error showed, and the fix of
// the habits that have one.
bool habit_hint(Run& run, std::vector<DiagnosticNote>& record, std::vector<Fix>& fixes) {
  const Guidance& g = run.guidance;
  const ShiftedToken& last = shifted_back(g, 1);
  const ShiftedToken& before = shifted_back(g, 2);
  const int32_t next = run.lookahead_token;
  const SourceRange& here = run.lookahead_range;
  if (next == '(' && last.code == IDENTIFIER && same_word(last.text, "for")) {
    add_note(record,
             "TALON-- has no 'for' loop: set the counter first and step it at the end of a "
             "'while', as in 'i = 0; while (i < 10) { ...; i += 1; };'",
             last.range);
    return true;
  }
  if ((last.code == '+' || last.code == '-') && before.code == last.code &&
      before.range.end == last.range.begin) {
    const ShiftedToken& operand = shifted_back(g, 3);
    const std::string op(1, static_cast<char>(last.code));
    const std::string target = operand.code == IDENTIFIER ? operand.text + " " : std::string();
    add_note(record, "TALON-- has no '" + op + op + "': write '" + target + op + "= 1' instead",
             {before.range.begin, last.range.end});
    // A statement of its own, "x++;": the same as "x += 1;".
    if (operand.code == IDENTIFIER && begins_statement(shifted_back(g, 4).code) &&
        (next == ';' || next == '}')) {
      const bool spaced = !(operand.range.end == before.range.begin);
      fixes.push_back(single_edit("Write '" + operand.text + " " + op + "= 1'",
                                  {before.range.begin, last.range.end},
                                  (spaced ? "" : " ") + op + "= 1"));
    }
    return true;
  }
  if (last.code == RETURN && (next == ';' || next == '}')) {
    add_note(record, "'return' needs a value in TALON--: write 'return 0;'", last.range);
    return true;
  }
  if (next == ')' && last.code == '(') {
    const ShiftedToken& type = shifted_back(g, 3);
    if ((before.code == IDENTIFIER || before.code == FUNCTION_NAME) && is_type_token(type.code) &&
        shifted_back(g, 4).code == FUNC) {
      add_note(record,
               "a function without parameters has no '()': write 'func " + lower(type.text) + " " +
                   before.text + ":'",
               {last.range.begin, here.end});
      fixes.push_back(single_edit("Remove the '()'", {last.range.begin, here.end}, ""));
      return true;
    }
    if (before.code == FUNCTION_NAME || before.code == LIBRARY_NAME) {
      add_note(record, "a call without arguments has no '()': write '" + before.text + "' alone",
               {last.range.begin, here.end});
      fixes.push_back(single_edit("Remove the '()'", {last.range.begin, here.end}, ""));
      return true;
    }
  }
  if (is_type_token(next) && last.code == ',' && g.in_parameters && before.code == IDENTIFIER) {
    add_note(record,
             "in a parameter list ';' separates groups that each begin with a type: write '" +
                 before.text + "; " + lower(run.scanner.token_text) +
                 "', or leave this type out when it is the same",
             {last.range.begin, here.end});
    fixes.push_back(single_edit("Separate the parameter groups with ';'", last.range, ";"));
    return true;
  }
  if (next == '(' && last.code == IDENTIFIER) {
    add_note(record, "'" + last.text + "' is not a function known here, so '(' cannot follow it",
             here);
    return true;
  }
  if (next == '/' && last.code == '/' && last.range.end == here.begin) {
    add_note(record, kSlashHint, {last.range.begin, here.end});
    return true;
  }
  return false;
}

// Why a name is not taken where the grammar wants a new one: what it is already.
std::string taken_name(Run& run, int32_t next, SourceRange& where) {
  const std::string_view text = run.scanner.token_text;
  if (next == LIBRARY_NAME) {
    return "'" + std::string(text) + "' is the name of a library function; choose another name";
  }
  if (run.depth == CheckDepth::classic) return {};
  const int32_t name = run.scanner.token_value;
  for (const Declaration& decl : run.cross_reference.declarations) {
    if (decl.name != name) continue;
    const std::string line = std::to_string(decl.name_range.begin.line);
    where = decl.name_range;
    if (decl.kind == DeclarationKind::prototype) {
      return "'" + std::string(text) + "' is already declared by a prototype on line " + line;
    }
    if (decl.kind == DeclarationKind::function) {
      return "'" + std::string(text) + "' is already defined as a function on line " + line;
    }
    if (decl.kind == DeclarationKind::constant) {
      return "'" + std::string(text) + "' is already a constant, declared on line " + line;
    }
  }
  return {};
}

void start_comment_fix(Guidance& g, std::ptrdiff_t record, const SourceRange& slashes) {
  g.comment_fix = record;
  g.comment_slashes = slashes;
  g.comment_end = slashes.end;
  g.comment_fixable = true;
  g.comment_last_star = false;
}

// The "//" comment's fix, once its line has been read: the slashes become
// "/*" and " */" ends the line's last token.
void end_comment_fix(Run& run) {
  Guidance& g = run.guidance;
  DiagnosticRecord* record = record_at(run, g.comment_fix);
  g.comment_fix = -1;
  if (!record || !g.comment_fixable) return;
  record->fixes.push_back({"Write the comment as '/* ... */'",
                           {{g.comment_slashes, "/*"}, {{g.comment_end, g.comment_end}, " */"}},
                           true});
}

// A token read while the "//" comment's line is open: on that line, the
// comment reaches past it; on the next, the comment ended before it. A
// literal on the line may hide where the line ends, and a "*/" would end the
// new comment early: the fix is then not made.
void follow_comment_line(Run& run, int32_t code) {
  Guidance& g = run.guidance;
  const SourceRange& where = run.lookahead_range;
  if (code <= 0 && run.scanner.line_number > g.comment_slashes.begin.line + 1) {
    g.comment_fixable = false;  // as at the end of scan_rest
  }
  if (code <= 0 || where.begin.line != g.comment_slashes.begin.line) return end_comment_fix(run);
  if (code == STRING || code == CHARACTER || where.end.line != where.begin.line ||
      (code == '/' && g.comment_last_star && where.begin == g.comment_end)) {
    g.comment_fixable = false;
  }
  g.comment_last_star = code == '*';
  g.comment_end = where.end;
}

}  // namespace

void guide_token_read_after_error(Run& run, int32_t code) {
  Guidance& g = run.guidance;
  if (g.comment_fix >= 0) follow_comment_line(run, code);
  if (g.pending_slash >= 0) {
    DiagnosticRecord* record = record_at(run, g.pending_slash);
    if (record && code == '/' && run.lookahead_range.begin == g.slash_end) {
      add_note(*record, kSlashHint, {record->range.begin, run.lookahead_range.end});
      start_comment_fix(g, g.pending_slash, {record->range.begin, run.lookahead_range.end});
    }
    g.pending_slash = -1;
  }
}

void guide_watched_shift(Run& run, ShiftedToken& t) {
  Guidance& g = run.guidance;
  if (g.watch & kWatchHead) {
    if ((t.code == IDENTIFIER || t.code == FUNCTION_NAME) && is_type_token(shifted_code(g, 2)) &&
        shifted_code(g, 3) == FUNC) {
      g.head_name = t.value;
    }
    if (shifted_code(g, 1) != FUNC && shifted_code(g, 2) != FUNC) g.watch &= ~kWatchHead;
  }
  bool boundary = false;
  switch (t.code) {
    case NUMBER: {
      const std::string_view text = pending_token_text(run.scanner);
      t.number_size = static_cast<uint8_t>(std::min(text.size(), ShiftedToken::kNumberKept));
      std::copy_n(text.data(), t.number_size, t.number);
      break;
    }
    case FUNC:
      g.watch |= kWatchHead;
      break;
    case '(':
      g.open.push_back({t.code, t.range});
      if (is_name_token(shifted_back(g, 2).code) && is_type_token(shifted_back(g, 3).code) &&
          shifted_back(g, 4).code == FUNC) {
        g.in_parameters = true;
      }
      break;
    case ')':
      g.in_parameters = false;
      if (!g.open.empty() && g.open.back().name == '(') g.open.pop_back();
      break;
    case ':':
      g.in_parameters = false;
      break;
    case ';':
      // A function head is one piece, with the ';' between its parameter groups.
      boundary = !g.in_parameters;
      break;
    case '{':
      g.open.push_back({t.code, t.range});
      boundary = true;
      break;
    case '}':
      while (!g.open.empty() && g.open.back().name == '(') g.open.pop_back();
      if (!g.open.empty()) g.open.pop_back();
      boundary = true;
      break;
    default:
      break;
  }
  if (boundary) {
    g.statement_names.clear();
    g.watch |= kWatchStatement;
  } else if (g.watch & kWatchStatement) {
    g.statement_start = t.range.begin;
    g.watch &= ~kWatchStatement;
  }
}

void guide_recovering(Run& run) {
  Guidance& g = run.guidance;
  const SourceRange& here = run.lookahead_range;
  skip_text(g, statement_begun(g) ? g.statement_start : here.begin, here.end);
  move_statement_names(g);
  g.watch |= kWatchStatement;
  // What recovery pops lies inside the innermost block.
  while (!g.open.empty() && g.open.back().name == '(') g.open.pop_back();
}

void guide_discarding(Run& run) {
  Guidance& g = run.guidance;
  skip_text(g, run.lookahead_range.begin, run.lookahead_range.end);
  move_statement_names(g);
}

SyntaxGuidance guide_syntax_error(Run& run, const ReadConfiguration& at) {
  Guidance& g = run.guidance;
  settle_recent_texts(run);
  SyntaxGuidance out;
  std::vector<DiagnosticNote>& notes = out.notes;
  const int32_t next = run.lookahead_token;
  const SourceRange here = run.lookahead_range;
  const ShiftedToken& last = shifted_back(g, 1);
  // Past the first hundred, syntax errors are the cascade of a few: their
  // hints would help nobody, and would cost a hostile source time and memory
  // (a megabyte of "{" or of "int r;" in a block).
  constexpr int64_t kGuidedErrors = 100;
  if (++g.syntax_errors > kGuidedErrors) return out;
  if (habit_hint(run, notes, out.fixes)) return out;
  const int32_t missing = at.window && last.code != 0 ? missing_token(at, next) : 0;
  if (missing != 0) {
    out.moved = true;
    out.range = {last.range.end, last.range.end};
    out.message = "expected " + spoken_token(missing) + " after " + quoted(last);
    // A character token is written as itself where it was expected; but a
    // '{' would open a block of whatever follows, rarely what was meant.
    if (missing > 0 && missing < 256 && missing != '{') {
      const std::string token(1, static_cast<char>(missing));
      out.fixes.push_back(single_edit("Insert '" + token + "'", out.range, token));
    }
    const std::string found = next <= 0
                                  ? "the end of input"
                                  : "'" + escape_controls_and_invalid(run.scanner.token_text) + "'";
    add_note(notes, "found " + found + " here", here);
    const int32_t opener = missing == ')' ? '(' : missing == '}' ? '{' : 0;
    for (auto open = g.open.rbegin(); opener != 0 && open != g.open.rend(); ++open) {
      if (open->name != opener) continue;
      add_note(notes, std::string("to match this '") + static_cast<char>(opener) + "'",
               open->range);
      break;
    }
    return out;
  }
  SourceRange where = here;
  std::string truth;
  if (next == FUNCTION_NAME || next == LIBRARY_NAME || next == NUMBER) {
    truth = taken_name(run, next, where);
  }
  std::string hint = at.window ? expected_tokens_hint(at) : std::string();
  if (!truth.empty() && hint == "expected a name") {
    add_note(notes, truth, where);
  } else if (!hint.empty()) {
    notes.push_back({std::move(hint), false, {}});
  }
  if (next <= 0) {
    // The innermost few: a source of nothing but '{' has no use for more.
    constexpr std::ptrdiff_t kMostOpen = 3;
    for (auto open = g.open.rbegin(); open != g.open.rend() && open - g.open.rbegin() < kMostOpen;
         ++open) {
      add_note(notes, std::string("this '") + static_cast<char>(open->name) + "' is never closed",
               open->range);
    }
  }
  return out;
}

void guide_syntax_reported(Run& run, int32_t record) {
  Guidance& g = run.guidance;
  if (record == kNoRecord || run.lookahead_token != '/') return;
  g.pending_slash = record;
  g.slash_end = run.lookahead_range.end;
}

void guide_variable_use(Run& run, std::size_t records_before) {
  Guidance& g = run.guidance;
  std::vector<DiagnosticRecord>* records = run.diagnostics.records;
  if (!records || records->size() <= records_before) return;
  DiagnosticRecord& record = records->back();
  // As for syntax errors: the first hundred get hints, the cascade none.
  constexpr int64_t kGuidedUses = 100;
  if (record.rule != RuleId::undefined || ++g.undefined_uses > kGuidedUses) return;
  settle_recent_texts(run);
  const ShiftedToken& name = shifted_back(g, 1);
  const ShiftedToken& type = shifted_back(g, 2);
  const int32_t start = shifted_back(g, 3).code;
  std::vector<DiagnosticNote> notes;
  if (name.code == IDENTIFIER && is_type_token(type.code) && (start == '{' || start == ';')) {
    notes.push_back({"a declaration cannot stand in a block: here '" + lower(type.text) +
                         "' is an operator applied to '" + name.text + "'; declare '" + name.text +
                         "' as a global, or as a local variable between the function's ':' "
                         "and its '{'",
                     true, SourceRange{type.range.begin, name.range.end}});
    g.block_declarations.push_back({name.value, {type.range.begin, name.range.end}});
  } else {
    for (const NameMention& declared : g.block_declarations) {
      if (declared.name != name.value || name.code != IDENTIFIER) continue;
      notes.push_back({"'" + record.name + "' is written as a declaration inside a block on line " +
                           std::to_string(declared.range.begin.line) + ", which declares nothing",
                       true, declared.range});
      break;
    }
  }
  record.notes.insert(record.notes.begin(), notes.begin(), notes.end());
}

void guide_function_defined(Run& run) { run.guidance.head_name = -1; }

}  // namespace talint

namespace talint {

namespace {

// Reads the rest of the source after the parse stopped, without parsing it:
// its names, and the function heads in it. Nothing it meets is reported.
SourcePosition scan_rest(Run& run) {
  Guidance& g = run.guidance;
  ScannerState& s = run.scanner;
  std::vector<DiagnosticRecord>* records = run.diagnostics.records;
  TextSink* out = run.diagnostics.out;
  const int64_t errors = run.diagnostics.error_count;
  const int64_t line = s.line_number;
  const SourceRange stop = run.lookahead_range;
  run.diagnostics.records = nullptr;
  run.diagnostics.out = nullptr;
  SourcePosition end = run.lookahead_range.end;
  int32_t before = 0, last = 0;
  for (;;) {
    const int32_t code = scan_token<true>(s);
    if (code <= 0) break;
    mark_token_end(s);
    const SourceRange where = token_range(s);
    end = where.end;
    if (is_name_token(code)) {
      g.skipped_names.push_back({s.token_value, where.begin});
      if (before == FUNC && is_type_token(last) && code != LIBRARY_NAME) {
        g.skipped_definitions.push_back(s.token_value);
      }
    }
    if (g.pending_slash >= 0 || g.comment_fix >= 0) {
      run.diagnostics.records = records;
      run.lookahead_range = where;
      guide_token_read_after_error(run, code);
      run.diagnostics.records = nullptr;
    }
    before = last;
    last = code;
  }
  run.diagnostics.records = records;
  run.diagnostics.out = out;
  run.diagnostics.error_count = errors;
  // The source ended on the comment's line, or a literal begun there took
  // the lines after it: only in the first case does the line end the comment.
  if (g.comment_fix >= 0) {
    if (s.line_number > g.comment_slashes.begin.line + 1) g.comment_fixable = false;
    end_comment_fix(run);
  }
  s.line_number = line;
  run.lookahead_range = stop;
  return end;
}

std::string stopped_note(int64_t from, int64_t to) {
  std::string text = "the check stopped here; the rest of line " + std::to_string(from);
  if (to == from) return text + " was not checked";
  if (to == from + 1) return text + " and line " + std::to_string(to) + " were not checked";
  return text + " and lines " + std::to_string(from + 1) + " to " + std::to_string(to) +
         " were not checked";
}

// The skipped text by name, and the declarations of the names in it by where
// they stand: each record is then looked up at once.
struct SkippedIndex {
  std::unordered_map<int32_t, std::vector<SourcePosition>> at;  // in source order
  std::unordered_set<int32_t> defined;
  std::map<SourcePosition, std::size_t, bool (*)(const SourcePosition&, const SourcePosition&)>
      declarations{[](const SourcePosition& a, const SourcePosition& b) { return a < b; }};

  SkippedIndex(const Guidance& g, const std::vector<Declaration>& all) {
    for (const NamePlace& m : g.skipped_names) at[m.name].push_back(m.begin);
    defined.insert(g.skipped_definitions.begin(), g.skipped_definitions.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (at.count(all[i].name) || defined.count(all[i].name)) {
        declarations.emplace(all[i].name_range.begin, i);
      }
    }
  }

  bool mentioned(int32_t name, const SourceRange* within) const {
    const auto found = at.find(name);
    if (found == at.end()) return false;
    if (!within) return true;
    const std::vector<SourcePosition>& places = found->second;
    const auto first =
        std::lower_bound(places.begin(), places.end(), within->begin,
                         [](const SourcePosition& a, const SourcePosition& b) { return a < b; });
    return first != places.end() && !(within->end < *first);
  }
};

// Whether the skipped text contradicts the record: a name it says is never
// used stands there, or a function it says is not defined is defined there.
bool contradicted(const SkippedIndex& index, const std::vector<Declaration>& all,
                  const DiagnosticRecord& record) {
  const RuleId rule = record.rule;
  const bool unused = rule == RuleId::unused_global || rule == RuleId::unused_local ||
                      rule == RuleId::unused_parameter || rule == RuleId::unused_function;
  const bool undefined = rule == RuleId::undefined_function;
  if (!unused && !undefined) return false;
  const auto found = index.declarations.find(record.range.begin);
  if (found == index.declarations.end()) return false;
  const Declaration& decl = all[found->second];
  if (!(decl.name_range == record.range) || decl.name < 0) return false;
  if (undefined) return index.defined.count(decl.name) > 0;
  const bool local = decl.kind == DeclarationKind::local || decl.kind == DeclarationKind::parameter;
  if (local && decl.scope >= 0 && static_cast<std::size_t>(decl.scope) < all.size()) {
    return index.mentioned(decl.name, &all[static_cast<std::size_t>(decl.scope)].range);
  }
  return index.mentioned(decl.name, nullptr);
}

}  // namespace

void finish_guidance(Run& run, int parse_result, std::size_t first) {
  std::vector<DiagnosticRecord>* records = run.diagnostics.records;
  if (!records) return;
  Guidance& g = run.guidance;
  if (parse_result != 0 && run.lookahead_token > 0) {
    const SourceRange stop = run.lookahead_range;
    if (g.head_name >= 0) g.skipped_definitions.push_back(g.head_name);
    move_statement_names(g);  // the lookahead's own name among them
    const SourcePosition end = scan_rest(run);
    skip_text(g, statement_begun(g) ? g.statement_start : stop.begin, end);
    // Said only when something follows the token it stopped at.
    for (std::size_t i = records->size(); i > first && stop.end < end; --i) {
      DiagnosticRecord& r = (*records)[i - 1];
      if (r.rule != RuleId::syntax && r.rule != RuleId::stack_overflow) continue;
      add_note(r, stopped_note(stop.begin.line, std::max(end.line, stop.begin.line)), stop);
      break;
    }
  }
  if (g.comment_fix >= 0) end_comment_fix(run);  // its line ends the source
  if ((g.skipped_names.empty() && g.skipped_definitions.empty()) ||
      run.depth == CheckDepth::classic) {
    return;
  }
  const std::vector<Declaration>& all = run.cross_reference.declarations;
  const SkippedIndex index(g, all);
  // Left out, they are not counted either, so that the summary and the exit
  // status speak of what is shown.
  const auto kept =
      std::remove_if(records->begin() + static_cast<std::ptrdiff_t>(first), records->end(),
                     [&](const DiagnosticRecord& r) {
                       if (!contradicted(index, all, r)) return false;
                       --run.diagnostics.error_count;
                       --run.diagnostics.rule_counts[static_cast<std::size_t>(r.rule)];
                       return true;
                     });
  records->erase(kept, records->end());
}

}  // namespace talint
