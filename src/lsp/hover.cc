/*
 * Answers a hover request with one line about the name at a position. `hover` converts the
 * client's position to a source position, looks up the target there, and has `hover_line` word it
 * by the kind of target; for a declared name `describe` goes on by the kind of declaration. An
 * empty string from either means there is nothing to say, and `hover` turns it into null. Nothing
 * is kept between calls: the facts come from the document's analysis.
 */
#include "src/lsp/hover.h"

#include <string>

#include "src/lsp/lsp_json.h"
#include "src/lsp/symbol_query.h"
#include "src/scanner/library_names.h"

namespace talint::lsp {
namespace {

// Puts `mark` on both sides, so a backtick turns int into `int`. It holds a view, so the mark must
// outlive it.
struct Quoter {
  std::string_view mark;
  std::string operator()(std::string_view s) const {
    return std::string(mark) + std::string(s) + std::string(mark);
  }
};

// The line the client shows, counted from 1.
std::string line_of(const DocumentText& text, const Declaration& d) {
  return std::to_string(to_lsp(text, d.name_range).start.line + 1);
}

// A declaration without a type shows "?". The word "array" stays outside the marks, as in "`int`
// array".
std::string typed(const Declaration& d, const Quoter& q) {
  return q(d.type.empty() ? "?" : d.type) + (d.array ? " array" : "");
}

std::string describe(const CrossReference& xref, const DocumentText& text, const Target& target,
                     const Quoter& q) {
  const Declaration* d = declaration_at(xref, definition_of(xref, target));
  if (d == nullptr) return {};
  bool used = false;
  // Gathers the flag from each declaration of the entity, so a use recorded on one counts even
  // when `d` is another.
  for (int32_t i : entity_declarations(xref, target)) used = used || xref.declarations[i].used;
  const std::string use = used ? "used" : "never used";
  switch (d->kind) {
    case DeclarationKind::constant:
      return "constant, declared on line " + line_of(text, *d) + ", " + use;
    case DeclarationKind::global:
      return "global " + typed(*d, q) + ", declared on line " + line_of(text, *d) + ", " + use;
    case DeclarationKind::parameter:
    case DeclarationKind::local: {
      const Declaration* owner = declaration_at(xref, d->scope);
      // An owner without a name, such as the main body with its name index of -1, is left out:
      // "local variable, `int`, ...".
      const std::string of =
          owner != nullptr && owner->name >= 0 ? " of " + q(spelling(xref, owner->name)) : "";
      return std::string(d->kind == DeclarationKind::parameter ? "parameter" : "local variable") +
             of + ", " + typed(*d, q) + ", declared on line " + line_of(text, *d) + ", " + use;
    }
    // Reached when `definition_of` leads to a prototype, which is taken to mean that no definition
    // exists.
    case DeclarationKind::prototype:
      return "function returning " + typed(*d, q) + ", declared by a prototype on line " +
             line_of(text, *d) + ", never defined, " + (used ? "called" : "never called");
    case DeclarationKind::function:
      return "function returning " + typed(*d, q) + ", defined on line " + line_of(text, *d) +
             ", " + (used ? "called" : "never called");
    // The main body has no name to describe, so it falls through to the empty string.
    case DeclarationKind::main_body:
      break;
  }
  return {};
}

// The hint of the diagnostic about an undefined name, as "; did you mean
// 'total'?", or nothing.
std::string hint_for(const std::vector<DiagnosticRecord>& records, const Target& target) {
  for (const DiagnosticRecord& record : records) {
    // Matching the exact range picks the diagnostic of this occurrence, not of the same name
    // elsewhere.
    if (record.rule != RuleId::undefined || !(record.range == target.range)) continue;
    return record.notes.empty() ? std::string() : "; " + record.notes.front().text;
  }
  return {};
}

// The line itself; `quote` marks a name or type as code.
std::string hover_line(const CrossReference& xref, const std::vector<DiagnosticRecord>& records,
                       const DocumentText& text, const Target& target, std::string_view quote) {
  const Quoter q{quote};
  const std::string_view name = spelling(xref, target.name);
  switch (target.kind) {
    case TargetKind::declared: {
      const std::string what = describe(xref, text, target, q);
      // Passes the empty string on, or the client would see a bare "name: ".
      return what.empty() ? std::string() : q(name) + ": " + what;
    }
    case TargetKind::library: {
      // Shown as the library spells it, whatever the source's letter case.
      const int32_t index = library_index(name);
      // A negative index means the library has no such entry, and the source's spelling stays.
      return q(index >= 0 ? std::string_view(LIBRARY_NAMES[index]) : name) + ": library function";
    }
    case TargetKind::undefined:
      return q(name) + ": undefined name" + hint_for(records, target);
    case TargetKind::none:
      break;
  }
  return {};
}

}  // namespace

json hover(const Document& document, PositionEncoding encoding, LspPosition at, bool markdown) {
  const DocumentText text = text_of(document, encoding);
  const CrossReference& xref = document.analysis.cross_reference;
  // The same `text` converts the position here and the range below, so both are in the client's
  // encoding.
  const Target target = target_at(document.analysis, to_source(text, at));
  const std::string line =
      hover_line(xref, document.analysis.records, text, target, markdown ? "`" : "");
  if (line.empty()) return nullptr;
  return {{"contents", {{"kind", markdown ? "markdown" : "plaintext"}, {"value", line}}},
          {"range", to_json(to_lsp(text, target.range))}};
}

}  // namespace talint::lsp
