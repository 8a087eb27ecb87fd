#include "src/lsp/semantic_tokens.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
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

bool begins_before(const Piece& a, const Piece& b) { return a.range.begin < b.range.begin; }

// Sorts pieces[from, to), already in order but for a few, and merges it
// with the sorted pieces before it, stably.
void merge_run(std::vector<Piece>& pieces, std::size_t from) {
  const auto begin = pieces.begin();
  const auto middle = begin + static_cast<std::ptrdiff_t>(from);
  if (!std::is_sorted(middle, pieces.end(), begins_before)) {
    std::stable_sort(middle, pieces.end(), begins_before);
  }
  std::inplace_merge(begin, middle, pieces.end(), begins_before);
}

void append_number(std::string& out, int64_t n) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, written.ptr);
}
bool is_type(int32_t code) { return code == CHAR || code == INT || code == PNT; }

}  // namespace

json semantic_tokens_legend() {
  return {{"tokenTypes", {"keyword", "type", "variable", "parameter", "function"}},
          {"tokenModifiers", {"declaration", "readonly", "defaultLibrary", "global"}}};
}

JsonText semantic_tokens(const Document& document, PositionEncoding encoding) {
  const CrossReference& xref = document.analysis.cross_reference;
  std::vector<Piece> pieces;
  for (const ScannedToken& t : document.analysis.tokens) {
    if (is_keyword(t.code()))
      pieces.push_back({t.range(), is_type(t.code()) ? kType : kKeyword, 0});
  }
  // Three runs, each mostly in order already: the keywords, the
  // declarations and the uses, merged as a stable sort of all would order them.
  std::size_t run = pieces.size();
  if (!std::is_sorted(pieces.begin(), pieces.end(), begins_before)) {
    std::stable_sort(pieces.begin(), pieces.end(), begins_before);
  }
  for (const Declaration& d : xref.declarations) {
    if (d.kind == DeclarationKind::main_body || d.name < 0) continue;
    Piece p = named(d, d.name_range);
    p.modifiers |= kDeclaration;
    pieces.push_back(p);
  }
  merge_run(pieces, run);
  run = pieces.size();
  for (const NameUse& u : xref.uses) {
    if (u.library) {
      pieces.push_back({u.range(), kFunction, kDefaultLibrary});
    } else if (const Declaration* d = declaration_at(xref, u.declaration);
               d != nullptr && d->kind != DeclarationKind::main_body) {
      pieces.push_back(named(*d, u.range()));
    }
  }
  merge_run(pieces, run);
  const DocumentText text = text_of(document, encoding);
  JsonText data{"{\"data\":["};
  LspPosition last;
  SourcePosition taken_to{1, 0};  // the end of the last piece sent: pieces never overlap
  for (const Piece& p : pieces) {
    if (p.range.begin < taken_to || !(p.range.begin < p.range.end)) continue;
    const LspRange r = to_lsp(text, p.range);
    if (r.start.line != r.end.line || r.end.character <= r.start.character) continue;
    taken_to = p.range.end;
    const int64_t line_delta = r.start.line - last.line;
    const int64_t numbers[] = {
        line_delta, line_delta == 0 ? r.start.character - last.character : r.start.character,
        r.end.character - r.start.character, p.type, p.modifiers};
    for (const int64_t n : numbers) {
      if (data.text.back() != '[') data.text += ',';
      append_number(data.text, n);
    }
    last = r.start;
  }
  data.text += "]}";
  return data;
}

}  // namespace talint::lsp
