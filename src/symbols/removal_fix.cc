#include "src/symbols/removal_fix.h"

#include <string>

namespace talint {

namespace {

bool same_statement(const Declaration& a, const Declaration& b) {
  return a.kind == b.kind && a.scope == b.scope && a.statement == b.statement;
}

}  // namespace

std::optional<Fix> removal_fix(const CrossReference& xref, std::size_t declaration,
                               std::string_view name) {
  const auto& all = xref.declarations;
  if (declaration >= all.size()) return std::nullopt;
  const Declaration& d = all[declaration];
  if (d.kind != DeclarationKind::global && d.kind != DeclarationKind::local &&
      d.kind != DeclarationKind::parameter) {
    return std::nullopt;
  }
  if (d.statement.begin == d.statement.end) return std::nullopt;  // its declaration never ended
  std::size_t first = declaration, last = declaration;
  while (first > 0 && same_statement(all[first - 1], d)) --first;
  while (last + 1 < all.size() && same_statement(all[last + 1], d)) ++last;

  SourceRange removed;
  if (declaration < last) {
    // "a, " of "int a, b": up to the next name.
    removed = {d.range.begin, all[declaration + 1].range.begin};
  } else if (first < last && d.kind != DeclarationKind::global) {
    // ", b" of "int a, b"; a global's "= 1" may stand between, so not there.
    removed = {all[declaration - 1].range.end, d.range.end};
  } else if (first < last) {
    return std::nullopt;
  } else if (d.kind == DeclarationKind::global) {
    removed = d.statement;  // "int a;", its ';' included
  } else {
    // Locals or parameters of one type stand between ';'s: "int a; char b;
    // {", "(int a; char b)". The function's other group before or after
    // takes the ';' with it.
    const Declaration* before = nullptr;
    const Declaration* after = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Declaration& o = all[i];
      if (o.kind != d.kind || o.scope != d.scope || o.statement == d.statement) {
        continue;
      }
      if (i < first) before = &o;
      if (i > last && !after) after = &o;
    }
    if (before) {
      removed = {before->statement.end, d.statement.end};
    } else if (after) {
      removed = {d.statement.begin, after->statement.begin};
    } else {
      // "func int f: int a; {" would lose its ';' too, "(int a)" its brackets.
      return std::nullopt;
    }
  }
  if (d.kind == DeclarationKind::parameter) {
    return Fix{
        "Remove the unused parameter '" + std::string(name) + "' (its calls keep their argument)",
        {{removed, ""}},
        false};
  }
  return Fix{"Remove the unused '" + std::string(name) + "'", {{removed, ""}}, false};
}

}  // namespace talint
