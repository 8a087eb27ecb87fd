#include "src/lsp/completion.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "src/lsp/symbol_query.h"
#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"
#include "src/scanner/token.h"

namespace talint::lsp {
namespace {

// These are the protocol's CompletionItemKind values, so they cannot be renumbered.
enum CompletionKind { kFunction = 3, kVariable = 6, kKeyword = 14, kConstant = 21 };

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The kinds of token a cursor can stand for: which classes of names, and
// which keywords, the parse takes there.
struct Fits {
  std::vector<int32_t> tokens;  // in the order of their codes
  bool has(int32_t code) const { return std::binary_search(tokens.begin(), tokens.end(), code); }
  // A name is used here, not declared: a constant, which scans as a number,
  // fits too. A name being declared fits only as IDENTIFIER.
  bool variable() const { return has(IDENTIFIER) && has(NUMBER); }
  bool constant() const { return has(NUMBER); }
  bool function() const { return has(FUNCTION_NAME); }
  bool library() const { return has(LIBRARY_NAME); }
};

bool fits(const Declaration& d, const Fits& f) {
  switch (d.kind) {
    case DeclarationKind::constant:
      return f.constant();
    case DeclarationKind::prototype:
      return f.function();
    case DeclarationKind::function:
      // A function head names a function anew: one defined already does not fit.
      return f.function() && f.constant();
    case DeclarationKind::main_body:
      return false;
    default:
      return f.variable();
  }
}

int completion_kind(DeclarationKind kind) {
  switch (kind) {
    case DeclarationKind::constant:
      return kConstant;
    case DeclarationKind::prototype:
    case DeclarationKind::function:
      return kFunction;
    default:
      return kVariable;
  }
}

// Names first, then keywords, then the library.
json item(std::string_view label, int kind, std::string_view detail, char group) {
  // Clients order by sortText, so the group digit ranks first: "0z" comes before "1a", and that
  // before "2a".
  return {{"label", label},
          {"kind", kind},
          {"detail", detail},
          {"sortText", std::string(1, group) + std::string(label)}};
}

// Where a name starts to be known: a function after its name, so that its
// body can call it; a variable or constant after its whole declaration, as
// an array's bound or a constant's value cannot name what they declare.
SourcePosition known_from(const Declaration& d) {
  if (d.kind == DeclarationKind::function || d.kind == DeclarationKind::prototype) {
    return d.name_range.end;
  }
  return d.name_range.end < d.range.end ? d.range.end : d.name_range.end;
}

// By name index: what the position sees, a parameter or local before a
// program-wide name, and of two declarations in one scope the later, which
// the checks keep.
std::map<int32_t, int32_t> visible_names(const CrossReference& xref, SourcePosition p) {
  const int32_t scope = scope_at(xref, p);
  std::map<int32_t, int32_t> seen;  // name index to declaration
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
      const Declaration& d = xref.declarations[i];
      if (d.kind == DeclarationKind::main_body || d.name < 0 || p < known_from(d)) continue;
      const bool member = d.kind == DeclarationKind::parameter || d.kind == DeclarationKind::local;
      if (pass == 0 ? d.scope != -1 || member : !member || scope < 0 || d.scope != scope) continue;
      seen[d.name] = static_cast<int32_t>(i);
    }
  }
  return seen;
}

}  // namespace

json completion(const Document& document, PositionEncoding encoding, LspPosition at) {
  const DocumentText text = text_of(document, encoding);
  // The word being typed is left to the client to match: what fits is what
  // the parse takes where it begins.
  std::size_t start = offset_of(text, at);
  while (start > 0 && is_name_char(document.text[start - 1])) --start;
  const Fits f{tokens_fitting_after(std::string_view(document.text).substr(0, start))};
  const CrossReference& xref = document.analysis.cross_reference;
  json items = json::array();
  for (const auto& [name, index] : visible_names(xref, source_position_at(text, start))) {
    const Declaration& d = xref.declarations[index];
    const std::string_view label = spelling(xref, name);
    if (!label.empty() && fits(d, f)) {
      items.push_back(item(label, completion_kind(d.kind), declaration_detail(d, true), '0'));
    }
  }
  for (const Keyword& k : KEYWORDS) {
    if (f.has(k.token)) items.push_back(item(k.text, kKeyword, "keyword", '1'));
  }
  if (f.library()) {
    for (const char* name : LIBRARY_NAMES) {
      items.push_back(item(name, kFunction, "library function", '2'));
    }
  }
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace talint::lsp
