#include "src/lsp/folding_ranges.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src/scanner/token.h"

namespace talint::lsp {
namespace {

struct Fold {
  int64_t start;
  int64_t end;
  bool comment;
};

// Between two tokens the scanner read only blanks and comments: a "/*"
// there opens a comment, which ends at the next "*/", or at the gap's end
// when the input ended inside it. Anything else can only be a literal left
// open at the end, where the walk stops. Appends each run of comments, each
// starting on the line where the one before ends or on the next.
void comment_runs(const DocumentText& text, std::size_t from, std::size_t to,
                  std::vector<Fold>& folds) {
  const std::string_view gap = text.text.substr(from, to - from);
  std::optional<Fold> run;
  for (std::size_t at = 0; at < gap.size();) {
    const char c = gap[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
      continue;
    }
    if (gap.substr(at, 2) != "/*") break;
    const std::size_t close = gap.find("*/", at + 2);
    const std::size_t end = close == std::string_view::npos ? gap.size() : close + 2;
    const int64_t first = lsp_position_at(text, from + at, Round::down).line;
    const int64_t last = lsp_position_at(text, from + end - 1, Round::down).line;
    if (run && first <= run->end + 1) {
      run->end = last;
    } else {
      if (run) folds.push_back(*run);
      run = Fold{first, last, true};
    }
    at = end;
  }
  if (run) folds.push_back(*run);
}

}  // namespace

json folding_ranges(const Document& document, PositionEncoding encoding, std::size_t most) {
  const DocumentText text = text_of(document, encoding);
  const std::vector<ScannedToken>& tokens = document.analysis.tokens;
  std::vector<Fold> folds;
  auto line_of = [&](SourcePosition p) {
    return lsp_position_at(text, offset_of(text, p), Round::down).line;
  };
  // The open braces, each with the line its fold starts on: a function's
  // body folds from its head's "func".
  struct Open {
    int64_t line;
    int64_t head;  // the line of "func" for a body, else -1
  };
  std::vector<Open> open;
  int64_t head = -1;  // the line of a "func" whose body has not begun
  std::size_t gap_from = 0;
  for (const ScannedToken& t : tokens) {
    const std::size_t begin = offset_of(text, t.range().begin);
    if (begin > gap_from) comment_runs(text, gap_from, begin, folds);
    gap_from = std::max(gap_from, offset_of(text, t.range().end));
    if (t.code() == FUNC) {
      head = line_of(t.range().begin);
    } else if (t.code() == '{') {
      open.push_back({line_of(t.range().begin), open.empty() ? head : -1});
      if (open.size() == 1) head = -1;
    } else if (t.code() == '}' && !open.empty()) {
      const int64_t end = line_of(t.range().begin) - 1;
      const Open o = open.back();
      open.pop_back();
      if (o.head >= 0 && o.head < o.line && end > o.head) folds.push_back({o.head, end, false});
      if (end > o.line) folds.push_back({o.line, end, false});
    }
  }
  // Of the folds that start on one line, the widest.
  std::stable_sort(folds.begin(), folds.end(), [](const Fold& a, const Fold& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  json ranges = json::array();
  int64_t last_start = -1;
  for (const Fold& f : folds) {
    if (ranges.size() == most) break;
    if (f.end <= f.start || f.start == last_start) continue;
    last_start = f.start;
    json range = {{"startLine", f.start}, {"endLine", f.end}};
    if (f.comment) range["kind"] = "comment";
    ranges.push_back(std::move(range));
  }
  return ranges;
}

}  // namespace talint::lsp
