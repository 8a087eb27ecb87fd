/*
 * Answers a completion request with the names visible at the position, the keywords and the
 * library names. visible_names picks one declaration for each name, and item turns each choice
 * into JSON. Nothing here is filtered by the text already typed.
 */
#include "src/lsp/completion.h"

#include <map>
#include <string>

#include "src/lsp/symbol_query.h"
#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"

namespace talint::lsp {
namespace {

// These are the protocol's CompletionItemKind values, so they cannot be renumbered.
enum CompletionKind { kFunction = 3, kVariable = 6, kKeyword = 14, kConstant = 21 };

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

// By name index: what the position sees, a parameter or local before a
// program-wide name, and of two declarations in one scope the later, which
// the checks keep.
std::map<int32_t, int32_t> visible_names(const CrossReference& xref, SourcePosition p) {
  const int32_t scope = scope_at(xref, p);
  std::map<int32_t, int32_t> seen;  // name index to declaration
  // Pass 0 takes program-wide names, pass 1 the parameters and locals of the scope at `p`, if
  // there is one. Both write the same map, so a local replaces a global of the same name, and a
  // later declaration an earlier one.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
      const Declaration& d = xref.declarations[i];
      // The name must end strictly before `p`: if its range ends at column 5, it is offered at
      // column 6 but not at 5.
      if (d.kind == DeclarationKind::main_body || d.name < 0 || !(d.name_range.end < p)) continue;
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
  const CrossReference& xref = document.analysis.cross_reference;
  json items = json::array();
  for (const auto& [name, index] : visible_names(xref, to_source(text, at))) {
    const Declaration& d = xref.declarations[index];
    const std::string_view label = spelling(xref, name);
    if (!label.empty())
      items.push_back(item(label, completion_kind(d.kind), declaration_detail(d, true), '0'));
  }
  for (const Keyword& k : KEYWORDS) items.push_back(item(k.text, kKeyword, "keyword", '1'));
  for (const char* name : LIBRARY_NAMES) {
    items.push_back(item(name, kFunction, "library function", '2'));
  }
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace talint::lsp
