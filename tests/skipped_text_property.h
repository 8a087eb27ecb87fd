// What the structured outputs may leave out of the classic diagnostics, for
// the fuzzers and the tests: only a "never used" or "not defined" warning
// that text the parser skipped contradicts. Each of those names a declaration
// mentioned in that text; each such warning that is kept names one that is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/check/check.h"
#include "src/scanner/token.h"
#include "tests/check_in_memory.h"
#include "tests/run_fixture.h"

namespace talint_test {

namespace skipped_detail {

inline std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The source as the scanner sees it: no carriage returns, nothing from a
// byte 26 on.
struct ReadText {
  std::string text;
  explicit ReadText(std::string_view source) {
    for (char c : source) {
      if (c == '\x1a') break;
      if (c != '\r') text += c;
    }
  }
};

// The names the scanner reads in `text`, in lower case, with where each
// stands, in order.
struct ReadName {
  std::string name;
  talint::SourceRange range;
};
inline std::vector<ReadName> names_in(std::string_view text) {
  RunFixture f{std::string(text)};
  f.run.diagnostics.out = nullptr;
  std::vector<ReadName> names;
  for (;;) {
    const int32_t token = talint::scan_token<true>(f.run.scanner);
    if (token <= 0) break;
    talint::mark_token_end(f.run.scanner);
    if (token == talint::IDENTIFIER || token == talint::FUNCTION_NAME ||
        token == talint::LIBRARY_NAME) {
      names.push_back({lower(talint::name_text(f.run.names, f.run.scanner.token_value)),
                       talint::token_range(f.run.scanner)});
    }
  }
  return names;
}

inline bool leaves_out(talint::RuleId rule) {
  using talint::RuleId;
  return rule == RuleId::unused_global || rule == RuleId::unused_local ||
         rule == RuleId::unused_parameter || rule == RuleId::unused_function ||
         rule == RuleId::undefined_function;
}

}  // namespace skipped_detail

// Empty when the property holds, else what is wrong: `classic` is the classic
// check of `text` as the source `source`, `structured` the check that kept
// `records` and `xref`.
inline std::string skipped_text_violation(std::string_view text, const std::string& source,
                                          const Checked& classic, const Checked& structured) {
  using namespace skipped_detail;
  const std::vector<talint::DiagnosticRecord>& records = structured.result.records;
  const talint::CrossReference& xref = structured.result.cross_reference;
  if (structured.result.error_count != static_cast<int64_t>(records.size())) {
    return "the count is not that of the records kept";
  }
  // The names of the skipped text, each piece with where it stands. The
  // pieces begin and end at tokens, so the source is read once, whole.
  const std::vector<talint::SourceRange>& pieces = structured.result.skipped;
  std::unordered_map<std::string, std::vector<std::size_t>> pieces_of;  // by name
  std::size_t piece = 0;
  for (const ReadName& n : names_in(ReadText(text).text)) {
    while (piece < pieces.size() && pieces[piece].end < n.range.end) ++piece;
    if (piece == pieces.size()) break;
    if (!(n.range.begin < pieces[piece].begin)) pieces_of[n.name].push_back(piece);
  }
  // Whether `name` stands in skipped text, within `scope` when one is given.
  auto skipped = [&](const std::string& name, const talint::SourceRange* scope) {
    const auto found = pieces_of.find(lower(name));
    if (found == pieces_of.end()) return false;
    for (std::size_t p : found->second) {
      if (!scope || !(pieces[p].begin < scope->begin || scope->end < pieces[p].end)) return true;
    }
    return false;
  };
  // The function a parameter or local belongs to, by its declaration's range.
  std::map<std::pair<int64_t, int64_t>, const talint::SourceRange*> scopes;
  for (const talint::Declaration& d : xref.declarations) {
    if (d.scope < 0) continue;
    scopes[{d.name_range.begin.line, d.name_range.begin.column}] =
        &xref.declarations[static_cast<std::size_t>(d.scope)].range;
  }
  auto scope_of = [&](const talint::DiagnosticRecord& r) -> const talint::SourceRange* {
    if (r.rule != talint::RuleId::unused_local && r.rule != talint::RuleId::unused_parameter) {
      return nullptr;
    }
    const auto found = scopes.find({r.range.begin.line, r.range.begin.column});
    return found == scopes.end() ? nullptr : found->second;
  };
  for (const talint::DiagnosticRecord& r : records) {
    if (leaves_out(r.rule) && r.rule != talint::RuleId::undefined_function &&
        skipped(r.name, scope_of(r))) {
      return "'" + r.name + "' is reported never used, and stands in skipped text";
    }
  }
  // Every classic diagnostic in order, but for those left out. A message may
  // hold a line end, as a token's text does, so each record's whole text is
  // matched where the output stands.
  const std::string& out = classic.out;
  const std::string head = "Error " + source + " ";
  std::size_t kept = 0;
  for (std::size_t at = 0; (at = out.find(head, at)) != std::string::npos;) {
    if (at > 0 && out[at - 1] != '\n') {
      ++at;
      continue;
    }
    if (kept < records.size()) {
      const std::string expected = head + std::to_string(records[kept].classic_line) + " : " +
                                   std::string(classic_message_of(records[kept])) + "\n";
      if (out.compare(at, expected.size(), expected) == 0) {
        ++kept;
        at += expected.size();
        continue;
      }
    }
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at + head.size(), end - at - head.size());
    at = end;
    const std::size_t open = line.rfind('('), close = line.rfind(')');
    const bool named = open != std::string::npos && close != std::string::npos && open < close;
    const bool may_go = line.find("never used. (") != std::string::npos ||
                        line.find("Function not defined. (") != std::string::npos;
    if (!named || !may_go || !skipped(line.substr(open + 1, close - open - 1), nullptr)) {
      return "left out: " + line;
    }
  }
  if (kept != records.size()) return "a record that no classic line has";
  return {};
}

// The same, with both checks made here.
inline std::string skipped_text_violation(std::string_view text) {
  const Checked classic = check_in_memory({.source_name = "p.src", .text = text});
  const Checked structured = check_in_memory({.source_name = "p.src",
                                              .text = text,
                                              .depth = talint::CheckDepth::diagnostics,
                                              .classic_output = false});
  return skipped_text_violation(text, "p.src", classic, structured);
}

}  // namespace talint_test
