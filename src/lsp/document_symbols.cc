/*
 * Turns the declarations of a document's cross reference into the outline the client shows.
 * symbol_of works out the name and the two ranges for both forms of the answer. The tree puts
 * parameters and locals under their function, while the flat list keeps declaration order and
 * names the function as the container. Both ask has_owner whether a declaration belongs to a
 * function, so they agree on what stands at the top.
 */
#include "src/lsp/document_symbols.h"

#include <string>
#include <vector>

#include "src/lsp/lsp_json.h"
#include "src/lsp/symbol_query.h"

namespace talint::lsp {
namespace {

// The numbers are the protocol's SymbolKind values and go to the client as they are.
enum SymbolKind { kFunction = 12, kVariable = 13, kConstant = 14, kArray = 18 };

constexpr std::string_view kMainName = "<<<main>>>";

// A prototype and the main body count as functions. Variables of every sort differ only by being
// an array or not.
int symbol_kind(const Declaration& d) {
  switch (d.kind) {
    case DeclarationKind::constant:
      return kConstant;
    case DeclarationKind::prototype:
    case DeclarationKind::function:
    case DeclarationKind::main_body:
      return kFunction;
    case DeclarationKind::global:
    case DeclarationKind::parameter:
    case DeclarationKind::local:
      return d.array ? kArray : kVariable;
  }
  return kVariable;
}

bool before(const LspPosition& a, const LspPosition& b) {
  return a.line != b.line ? a.line < b.line : a.character < b.character;
}

// Shared ends count as inside, so an empty selection at the start of its range is held.
bool holds(const LspRange& outer, const LspRange& inner) {
  return !before(inner.start, outer.start) && !before(outer.end, inner.end);
}

struct Symbol {
  std::string name;
  LspRange range, selection;
};

// The main body has no name of its own; it is selected by its first character.
Symbol symbol_of(const CrossReference& xref, const Declaration& d, const DocumentText& text) {
  Symbol s;
  s.name = d.kind == DeclarationKind::main_body ? std::string(kMainName)
                                                : std::string(spelling(xref, d.name));
  // The protocol does not allow an empty symbol name.
  if (s.name.empty()) s.name = "?";
  s.range = to_lsp(text, d.range);
  s.selection = d.kind == DeclarationKind::main_body ? LspRange{s.range.start, s.range.start}
                                                     : to_lsp(text, d.name_range);
  // A client rejects a selection outside its symbol's range.
  if (!holds(s.range, s.selection)) {
    // Just the end that the selection passes is moved. A range of characters 0 to 2 with a
    // selection of 4 to 5 becomes 0 to 5.
    if (before(s.selection.start, s.range.start)) s.range.start = s.selection.start;
    if (before(s.range.end, s.selection.end)) s.range.end = s.selection.end;
  }
  return s;
}

bool is_member(const Declaration& d) {
  return d.kind == DeclarationKind::parameter || d.kind == DeclarationKind::local;
}

// A member whose scope names no function is shown at the top.
bool has_owner(const CrossReference& xref, const Declaration& d) {
  // The scope is the index of the owning declaration in the same list.
  const Declaration* owner = declaration_at(xref, d.scope);
  return is_member(d) && owner != nullptr && owner->kind == DeclarationKind::function;
}

json symbol_json(const CrossReference& xref, const Declaration& d, const DocumentText& text) {
  const Symbol s = symbol_of(xref, d, text);
  return {{"name", s.name},
          {"detail", declaration_detail(d)},
          {"kind", symbol_kind(d)},
          {"range", to_json(s.range)},
          {"selectionRange", to_json(s.selection)}};
}

json tree(const Document& document, const DocumentText& text) {
  const CrossReference& xref = document.analysis.cross_reference;
  // Each function's members, gathered in one pass over the declarations.
  std::vector<json> members(xref.declarations.size(), json::array());
  for (const Declaration& d : xref.declarations) {
    // Using the scope as an index relies on has_owner having found a function there.
    if (has_owner(xref, d)) members[d.scope].push_back(symbol_json(xref, d, text));
  }
  json symbols = json::array();
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    const Declaration& d = xref.declarations[i];
    // Already placed among its function's members by the first pass.
    if (has_owner(xref, d)) continue;
    json symbol = symbol_json(xref, d, text);
    // A function without members still gets an empty children array; other declarations get no
    // such key. Moving is fine because each index is visited once.
    if (d.kind == DeclarationKind::function) symbol["children"] = std::move(members[i]);
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

json flat(const Document& document, const DocumentText& text) {
  const CrossReference& xref = document.analysis.cross_reference;
  json symbols = json::array();
  for (const Declaration& d : xref.declarations) {
    const Symbol s = symbol_of(xref, d, text);
    json symbol = {
        {"name", s.name}, {"kind", symbol_kind(d)}, {"location", location(document.uri, s.range)}};
    // The flat form has no nesting, so the function's name is the sole trace of where a parameter
    // or local belongs.
    if (has_owner(xref, d))
      symbol["containerName"] = spelling(xref, xref.declarations[d.scope].name);
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

}  // namespace

json document_symbols(const Document& document, PositionEncoding encoding, bool hierarchical) {
  const DocumentText text = text_of(document, encoding);
  return hierarchical ? tree(document, text) : flat(document, text);
}

}  // namespace talint::lsp
