/*
 * Answers go-to, references and highlights from a document's cross-reference. Each function turns
 * the client's position into a source position, finds the target there and converts the resulting
 * ranges back to the client's encoding. The two lists are written straight as JSON text, so a name
 * with thousands of uses needs no json object for each.
 */
#include "src/lsp/navigation.h"

#include "src/lsp/lsp_json.h"
#include "src/lsp/symbol_query.h"

namespace talint::lsp {
namespace {

// The protocol's value for a plain textual match; reads and writes are not told apart.
constexpr int kHighlightText = 1;

}  // namespace

json go_to(const Document& document, PositionEncoding encoding, LspPosition at, GoTo where) {
  const DocumentText text = text_of(document, encoding);
  const CrossReference& xref = document.analysis.cross_reference;
  const Target target = target_at(document.analysis, to_source(text, at));
  const Declaration* d = declaration_at(
      xref, where == GoTo::definition ? definition_of(xref, target) : declaration_of(xref, target));
  if (d == nullptr) return nullptr;
  return location(document.uri, to_lsp(text, d->name_range));
}

JsonText references(const Document& document, PositionEncoding encoding, LspPosition at,
                    bool include_declaration) {
  const DocumentText text = text_of(document, encoding);
  // Made into JSON text once, quotes and escapes included, and reused for each location.
  const std::string uri = to_text(document.uri);
  JsonText found{"["};
  for (const Occurrence& o :
       occurrences(document.analysis, target_at(document.analysis, to_source(text, at)),
                   include_declaration)) {
    // More than the opening bracket means that an item is already there; an empty result stays [].
    if (found.text.size() > 1) found.text += ',';
    append_location(found.text, uri, to_lsp(text, o.range));
  }
  found.text += ']';
  return found;
}

JsonText highlights(const Document& document, PositionEncoding encoding, LspPosition at) {
  const DocumentText text = text_of(document, encoding);
  JsonText found{"["};
  for (const Occurrence& o :
       occurrences(document.analysis, target_at(document.analysis, to_source(text, at)), true)) {
    if (found.text.size() > 1) found.text += ',';
    found.text += "{\"range\":";
    append_range(found.text, to_lsp(text, o.range));
    found.text += ",\"kind\":" + std::to_string(kHighlightText) + "}";
  }
  found.text += ']';
  return found;
}

}  // namespace talint::lsp
