// What the structured outputs may leave out of the classic diagnostics, for
// the fuzzers and the tests: only a "never used" or "not defined" warning
// that text the parser skipped contradicts. Each of those names a declaration
// mentioned in that text; each such warning that is kept names one that is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/driver/check.h"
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
// byte 26 on; and where each of its lines starts.
struct ReadText {
  std::string text;
  std::vector<std::size_t> line_starts{0};
  explicit ReadText(std::string_view source) {
    for (char c : source) {
      if (c == '\x1a') break;
      if (c == '\r') continue;
      text += c;
      if (c == '\n') line_starts.push_back(text.size());
    }
  }
  std::size_t offset(talint::SourcePosition p) const {
    const auto line = static_cast<std::size_t>(p.line - 1);
    if (line >= line_starts.size()) return text.size();
    const std::size_t at = line_starts[line] + static_cast<std::size_t>(p.column - 1);
    return at < text.size() ? at : text.size();
  }
};

// The names the scanner reads in `text`, in lower case.
inline std::set<std::string> names_in(std::string_view text) {
  RunFixture f{std::string(text)};
  f.run.diagnostics.out = nullptr;
  std::set<std::string> names;
  for (;;) {
    const int32_t token = talint::scan_token(f.run.scanner);
    if (token <= 0) break;
    if (token == talint::IDENTIFIER || token == talint::FUNCTION_NAME ||
        token == talint::LIBRARY_NAME) {
      names.insert(lower(talint::name_text(f.run.names, f.run.scanner.token_value)));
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

// "N : MESSAGE" of each classic line "Error SOURCE N : MESSAGE".
inline std::vector<std::string> classic_diagnostics(const std::string& out,
                                                    const std::string& source) {
  const std::string head = "Error " + source + " ";
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    if (out.compare(at, head.size(), head) == 0) {
      lines.push_back(out.substr(at + head.size(), end - at - head.size()));
    }
    at = end + 1;
  }
  return lines;
}

}  // namespace skipped_detail

// Empty when the property holds for `text`, else what is wrong.
inline std::string skipped_text_violation(std::string_view text) {
  using namespace skipped_detail;
  const Checked classic = check_in_memory({.source_name = "p.src", .text = text});
  std::vector<talint::DiagnosticRecord> records;
  talint::CrossReference xref;
  const Checked structured = check_in_memory({.source_name = "p.src",
                                              .text = text,
                                              .classic_output = false,
                                              .records = &records,
                                              .cross_reference = &xref});
  if (structured.result.error_count != static_cast<int64_t>(records.size())) {
    return "the count is not that of the records kept";
  }
  const ReadText read(text);
  // The names of the skipped text, and of each piece with where it stands.
  struct Piece {
    talint::SourceRange range;
    std::set<std::string> names;
  };
  std::vector<Piece> pieces;
  for (const talint::SourceRange& r : structured.result.skipped) {
    const std::size_t from = read.offset(r.begin), to = read.offset(r.end);
    pieces.push_back({r, names_in(std::string_view(read.text).substr(from, to - from))});
  }
  // Whether `name` stands in skipped text, within `scope` when one is given.
  auto skipped = [&](const std::string& name, const talint::SourceRange* scope) {
    for (const Piece& p : pieces) {
      if (scope && (p.range.begin < scope->begin || scope->end < p.range.end)) continue;
      if (p.names.count(lower(name))) return true;
    }
    return false;
  };
  // The function a parameter or local belongs to, by its declaration's range.
  auto scope_of = [&](const talint::DiagnosticRecord& r) -> const talint::SourceRange* {
    if (r.rule != talint::RuleId::unused_local && r.rule != talint::RuleId::unused_parameter) {
      return nullptr;
    }
    for (const talint::Declaration& d : xref.declarations) {
      if (d.name_range == r.range && d.scope >= 0) {
        return &xref.declarations[static_cast<std::size_t>(d.scope)].range;
      }
    }
    return nullptr;
  };
  for (const talint::DiagnosticRecord& r : records) {
    if (leaves_out(r.rule) && r.rule != talint::RuleId::undefined_function &&
        skipped(r.name, scope_of(r))) {
      return "'" + r.name + "' is reported never used, and stands in skipped text";
    }
  }
  // Every classic diagnostic in order, but for those left out.
  const std::vector<std::string> lines = classic_diagnostics(classic.out, "p.src");
  std::size_t kept = 0;
  for (const std::string& line : lines) {
    if (kept < records.size() && line == std::to_string(records[kept].classic_line) + " : " +
                                             records[kept].classic_message) {
      ++kept;
      continue;
    }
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

}  // namespace talint_test
