/*
 * Decides whether the name at a position can be renamed and makes the edit that does it. Both
 * entry points find the target and ask refusal_for about it; rename goes on to check the new name,
 * gathers the declarations of the entity and looks for clashes with the others, and only then
 * turns each occurrence into a text edit. The first check that objects fills refusal with a
 * sentence for the user, and an empty refusal lets the rename go on.
 */
#include "src/lsp/rename.h"

#include <algorithm>

#include "src/lsp/lsp_json.h"
#include "src/lsp/symbol_query.h"
#include "src/lsp/workspace_edit.h"
#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"

namespace talint::lsp {
namespace {

// Spelled out for ASCII, so the locale has no say and the bytes of a letter such as é are never
// part of a name.
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

bool is_identifier(std::string_view s) {
  return !s.empty() && is_name_start(s.front()) && std::all_of(s.begin(), s.end(), is_name_char);
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// The word of name characters around an offset, only to say why a position
// that the cross-reference does not know cannot be renamed.
std::string_view word_at(std::string_view text, std::size_t offset) {
  // An offset past the end is moved back to it. Both ends then grow from the same point, and the
  // character before it counts too: in "int r" the offsets 0 to 3 all give int. Between two blanks
  // the word is empty.
  std::size_t begin = std::min(offset, text.size());
  std::size_t end = begin;
  while (begin > 0 && is_name_char(text[begin - 1])) --begin;
  while (end < text.size() && is_name_char(text[end])) ++end;
  return text.substr(begin, end - begin);
}

std::string refusal_for(const Target& target, const CrossReference& xref, const DocumentText& text,
                        LspPosition at) {
  const std::string_view name = spelling(xref, target.name);
  switch (target.kind) {
    case TargetKind::declared:
      // An empty reason means that the target can be renamed.
      return {};
    case TargetKind::library:
      return quoted(name) + " is a library function and cannot be renamed";
    case TargetKind::undefined:
      return quoted(name) + " is not declared and cannot be renamed";
    case TargetKind::none:
      break;
  }
  const std::string_view word = word_at(text.text, offset_of(text, at));
  if (keyword_token(word) != 0) return quoted(word) + " is a keyword and cannot be renamed";
  return "There is no variable, constant or function here to rename";
}

bool is_member(const Declaration& d) {
  return d.kind == DeclarationKind::parameter || d.kind == DeclarationKind::local;
}

// True when a use of the entity of `declarations` stands in function `scope`.
bool used_in(const Analysis& analysis, const std::vector<int32_t>& declarations, int32_t scope) {
  bool used = false;
  for (int32_t d : declarations) {
    // The walk goes on after a hit, so used must be kept: a later use in another scope would
    // otherwise undo it.
    for_each_use_of(analysis, d, [&](const NameUse& u) { used = used || u.scope == scope; });
  }
  return used;
}

// Whether a declaration of the new name would change what a name means: two
// names in one scope; a parameter or local that would hide a global used in
// its function, or take the name of a constant or function (which would
// then scan as a number or a call).
bool clashes(const Analysis& analysis, const std::vector<int32_t>& entity, int32_t other) {
  const CrossReference& xref = analysis.cross_reference;
  // The entity must have at least one declaration; rename refuses an empty one before it gets
  // here.
  const Declaration& renamed = xref.declarations[entity.front()];
  const Declaration& d = xref.declarations[other];
  const bool renamed_is_global = std::all_of(entity.begin(), entity.end(), [&](int32_t i) {
    return xref.declarations[i].kind == DeclarationKind::global;
  });
  // Globals, constants and functions share scope -1, so any two of them clash, as do two names of
  // one function.
  if (d.scope == renamed.scope) return true;
  if (is_member(renamed)) {
    if (d.scope != -1) return false;  // a local of another function
    // Renaming a local r to total clashes with a global total only if r's function uses that
    // global, since those uses would then mean the local.
    return d.kind != DeclarationKind::global || used_in(analysis, {other}, renamed.scope);
  }
  // The other way round: the renamed name is outside the functions and d is inside one. A global
  // renamed to n clashes with a local n only if that function uses the global; a constant or
  // function clashes with it in any case.
  return !renamed_is_global || used_in(analysis, entity, d.scope);
}

std::string clash_with(const Analysis& analysis, const std::vector<int32_t>& entity,
                       std::string_view new_name, const DocumentText& text) {
  const CrossReference& xref = analysis.cross_reference;
  for (std::size_t i = 0; i < xref.declarations.size(); ++i) {
    const Declaration& d = xref.declarations[i];
    const auto index = static_cast<int32_t>(i);
    // The tests run from left to right, so spelling is not asked for a negative name. The entity's
    // own declarations are passed over, or renaming total to total would clash with itself.
    // names_equal gives 0 for a match, as strcmp does.
    if (d.kind == DeclarationKind::main_body || d.name < 0 ||
        std::find(entity.begin(), entity.end(), index) != entity.end() ||
        names_equal(spelling(xref, d.name), new_name) != 0 || !clashes(analysis, entity, index)) {
      continue;
    }
    return quoted(new_name) + " is already declared on line " +
           std::to_string(to_lsp(text, d.name_range).start.line + 1);
  }
  return {};
}

std::string new_name_refusal(std::string_view new_name) {
  // Keywords and library functions are well-formed names too, so they need checks of their own
  // after this one.
  if (!is_identifier(new_name)) return quoted(new_name) + " is not a valid name";
  if (keyword_token(new_name) != 0) return quoted(new_name) + " is a keyword";
  if (library_index(new_name) >= 0) return quoted(new_name) + " is a library function";
  return {};
}

}  // namespace

RenameAnswer prepare_rename(const Document& document, PositionEncoding encoding, LspPosition at) {
  const DocumentText text = text_of(document, encoding);
  const CrossReference& xref = document.analysis.cross_reference;
  const Target target = target_at(document.analysis, to_source(text, at));
  RenameAnswer answer;
  // The new name is not known yet, so only the target is judged. rename asks the same again, since
  // a client may call it without preparing.
  answer.refusal = refusal_for(target, xref, text, at);
  if (answer.refusal.empty()) {
    answer.result = {{"range", to_json(to_lsp(text, target.range))},
                     {"placeholder", spelling(xref, target.name)}};
  }
  return answer;
}

RenameAnswer rename(const Document& document, PositionEncoding encoding, LspPosition at,
                    std::string_view new_name, bool versioned) {
  const DocumentText text = text_of(document, encoding);
  const CrossReference& xref = document.analysis.cross_reference;
  const Target target = target_at(document.analysis, to_source(text, at));
  RenameAnswer answer;
  answer.refusal = refusal_for(target, xref, text, at);
  if (answer.refusal.empty()) answer.refusal = new_name_refusal(new_name);
  const std::vector<int32_t> entity = entity_declarations(xref, target);
  // A target can count as declared and still lead to no declaration. Stopping here also keeps
  // clashes from taking the front of an empty vector.
  if (answer.refusal.empty() && entity.empty()) answer.refusal = "The name has no declaration";
  if (answer.refusal.empty())
    answer.refusal = clash_with(document.analysis, entity, new_name, text);
  if (!answer.refusal.empty()) return answer;
  json edits = json::array();
  // The true includes the declarations, so a function's prototype, body and calls change in one
  // edit; any of them left out would keep the old name and no longer match the rest.
  for (const Occurrence& o : occurrences(document.analysis, target, true)) {
    edits.push_back({{"range", to_json(to_lsp(text, o.range))}, {"newText", new_name}});
  }
  answer.result = workspace_edit(document, std::move(edits), versioned);
  return answer;
}

}  // namespace talint::lsp
