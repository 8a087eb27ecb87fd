/*
 * Answers a code action request from the document's stored analysis, without checking the text
 * again for the quick fixes. Records are filtered by kind and position, and their fixes become
 * actions in record order, with ranges converted to the client's encoding. A fix-all action may
 * follow as the last one; it fixes the whole text and then trims the result to the span that
 * differs. When nothing matches, the result is an empty array.
 */
#include "src/lsp/code_actions.h"

#include <algorithm>

#include "src/check/fix_source.h"
#include "src/lsp/lsp_json.h"
#include "src/lsp/publish_diagnostics.h"
#include "src/lsp/workspace_edit.h"

namespace talint::lsp {
namespace {

// A kind asked for covers its own refinements: "source" asks for
// "source.fixAll.talint".
bool wanted(const std::vector<std::string>* only, std::string_view kind) {
  // A null list asks for any kind, while an empty list matches none.
  if (only == nullptr) return true;
  return std::any_of(only->begin(), only->end(), [&](const std::string& asked) {
    // The dot must follow the asked prefix: "source" matches "source.fixAll.talint", but "sour"
    // does not, as 'c' follows it. Equality is tested first, so the index stays inside `kind`.
    return kind == asked || (kind.starts_with(asked) && kind[asked.size()] == '.');
  });
}

bool overlaps(const LspRange& a, const LspRange& b) {
  const auto before = [](const LspPosition& x, const LspPosition& y) {
    return x.line != y.line ? x.line < y.line : x.character < y.character;
  };
  // Ends that touch count as overlap, so an empty range at either edge of a diagnostic still finds
  // it.
  return !before(a.end, b.start) && !before(b.end, a.start);
}

// The fixed text as one edit of the span that changed.
json replacement_edit(const DocumentText& text, std::string_view fixed) {
  const std::string_view old = text.text;
  std::size_t head = 0;
  while (head < old.size() && head < fixed.size() && old[head] == fixed[head]) ++head;
  // The tail stops at the head in both texts, so no byte is counted twice: "aa" to "aaa" gives
  // head 2 and tail 0, an insertion of "a" at 2.
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < fixed.size() - head &&
         old[old.size() - 1 - tail] == fixed[fixed.size() - 1 - tail]) {
    ++tail;
  }
  // Both ends on whole characters and whole line breaks, where positions stand.
  const auto inside = [&](std::size_t at) {
    // True at a UTF-8 continuation byte or between "\r" and "\n". Moving off such a place only
    // widens the edit, with bytes both texts share.
    return at > 0 && at < old.size() &&
           ((static_cast<unsigned char>(old[at]) & 0xC0) == 0x80 ||
            (old[at - 1] == '\r' && old[at] == '\n'));
  };
  while (inside(head)) --head;
  while (tail > 0 && inside(old.size() - tail)) --tail;
  const LspRange range{lsp_position_at(text, head, Round::down),
                       lsp_position_at(text, old.size() - tail, Round::up)};
  return {{"range", to_json(range)},
          {"newText", std::string(fixed.substr(head, fixed.size() - head - tail))}};
}

}  // namespace

json code_actions(const Document& document, PositionEncoding encoding, const LspRange& range,
                  const std::vector<LspRange>& named, const std::vector<std::string>* only,
                  const CodeActionOptions& options) {
  const DocumentText text = text_of(document, encoding);
  json actions = json::array();
  bool any_safe = false;
  for (const DiagnosticRecord& record : document.analysis.records) {
    // Gathered before the filters below, since fix-all covers safe fixes outside the asked range
    // too.
    any_safe = any_safe || std::any_of(record.fixes.begin(), record.fixes.end(),
                                       [](const Fix& f) { return f.safe; });
    if (record.fixes.empty() || !wanted(only, "quickfix")) continue;
    const LspRange at = to_lsp(text, record.range);
    const auto same = [&](const LspRange& r) {
      return r.start.line == at.start.line && r.start.character == at.start.character &&
             r.end.line == at.end.line && r.end.character == at.end.character;
    };
    if (!overlaps(at, range) && std::none_of(named.begin(), named.end(), same)) continue;
    const json linked =
        json::array({diagnostic_json(record, document, text, options.related_information)});
    for (const Fix& fix : record.fixes) {
      json edits = json::array();
      for (const TextEdit& edit : fix.edits) {
        edits.push_back({{"range", to_json(to_lsp(text, edit.range))}, {"newText", edit.new_text}});
      }
      actions.push_back(
          {{"title", fix.title},
           {"kind", "quickfix"},
           {"diagnostics", linked},
           {"isPreferred", fix.safe},
           {"edit", workspace_edit(document, std::move(edits), options.document_changes)}});
    }
  }
  if (any_safe && wanted(only, kFixAllKind)) {
    const FixedSource fixed = fix_source(document.text, document.name, options.rules);
    // Unchanged text gets no action, which would carry an empty edit.
    if (fixed.text != document.text) {
      actions.push_back(
          {{"title", "Apply every safe talint fix"},
           {"kind", kFixAllKind},
           {"edit", workspace_edit(document, json::array({replacement_edit(text, fixed.text)}),
                                   options.document_changes)}});
    }
  }
  return actions;
}

}  // namespace talint::lsp
