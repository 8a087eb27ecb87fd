#include "src/lsp/navigation.h"

#include "src/lsp/lsp_json.h"
#include "src/lsp/symbol_query.h"

namespace talint::lsp {
namespace {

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

json references(const Document& document, PositionEncoding encoding, LspPosition at,
                bool include_declaration) {
  const DocumentText text = text_of(document, encoding);
  json found = json::array();
  for (const Occurrence& o :
       occurrences(document.analysis, target_at(document.analysis, to_source(text, at)),
                   include_declaration)) {
    found.push_back(location(document.uri, to_lsp(text, o.range)));
  }
  return found;
}

json highlights(const Document& document, PositionEncoding encoding, LspPosition at) {
  const DocumentText text = text_of(document, encoding);
  json found = json::array();
  for (const Occurrence& o :
       occurrences(document.analysis, target_at(document.analysis, to_source(text, at)), true)) {
    found.push_back({{"range", to_json(to_lsp(text, o.range))}, {"kind", kHighlightText}});
  }
  return found;
}

}  // namespace talint::lsp
