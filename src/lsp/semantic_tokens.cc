#include "src/lsp/semantic_tokens.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/lsp/symbol_query.h"
#include "src/scanner/token.h"

namespace talint::lsp {
namespace {

// Indices into the legend's lists; a modifier is a bit of its index.
enum TokenType : uint32_t { kKeyword, kType, kVariable, kParameter, kFunction };
enum TokenModifier : uint32_t {
  kDeclaration = 1u << 0,
  kReadonly = 1u << 1,
  kDefaultLibrary = 1u << 2,
  kGlobal = 1u << 3,
};

struct Piece {
  SourceRange range;
  uint32_t type;
  uint32_t modifiers;
};

// The type and modifiers of a name that a declaration of this kind declares.
Piece named(const Declaration& d, SourceRange range) {
  switch (d.kind) {
    case DeclarationKind::constant:
      return {range, kVariable, kReadonly};
    case DeclarationKind::global:
      return {range, kVariable, kGlobal};
    case DeclarationKind::local:
      return {range, kVariable, 0};
    case DeclarationKind::parameter:
      return {range, kParameter, 0};
    default:
      return {range, kFunction, 0};
  }
}

bool is_keyword(int32_t code) { return code >= CONST && code <= PNT; }
bool is_type(int32_t code) { return code == CHAR || code == INT || code == PNT; }

}  // namespace

json semantic_tokens_legend() {
  return {{"tokenTypes", {"keyword", "type", "variable", "parameter", "function"}},
          {"tokenModifiers", {"declaration", "readonly", "defaultLibrary", "global"}}};
}

json semantic_tokens(const Document& document, PositionEncoding encoding) {
  const CrossReference& xref = document.analysis.cross_reference;
  std::vector<Piece> pieces;
  for (const ScannedToken& t : document.analysis.tokens) {
    if (is_keyword(t.code()))
      pieces.push_back({t.range(), is_type(t.code()) ? kType : kKeyword, 0});
  }
  for (const Declaration& d : xref.declarations) {
    if (d.kind == DeclarationKind::main_body || d.name < 0) continue;
    Piece p = named(d, d.name_range);
    p.modifiers |= kDeclaration;
    pieces.push_back(p);
  }
  for (const NameUse& u : xref.uses) {
    if (u.library) {
      pieces.push_back({u.range(), kFunction, kDefaultLibrary});
    } else if (const Declaration* d = declaration_at(xref, u.declaration);
               d != nullptr && d->kind != DeclarationKind::main_body) {
      pieces.push_back(named(*d, u.range()));
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.range.begin < b.range.begin; });
  const DocumentText text = text_of(document, encoding);
  json data = json::array();
  LspPosition last;
  SourcePosition taken_to{1, 0};  // the end of the last piece sent: pieces never overlap
  for (const Piece& p : pieces) {
    if (p.range.begin < taken_to || !(p.range.begin < p.range.end)) continue;
    const LspRange r = to_lsp(text, p.range);
    if (r.start.line != r.end.line || r.end.character <= r.start.character) continue;
    taken_to = p.range.end;
    const int64_t line_delta = r.start.line - last.line;
    data.insert(
        data.end(),
        {line_delta, line_delta == 0 ? r.start.character - last.character : r.start.character,
         r.end.character - r.start.character, p.type, p.modifiers});
    last = r.start;
  }
  return {{"data", std::move(data)}};
}

}  // namespace talint::lsp
