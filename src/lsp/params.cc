/*
 * Reads message parameters out of JSON of any shape, without exceptions for a wrong one.
 * Everything rests on member, which gives null for a missing key and for a value that is no
 * object; the typed accessors, path and the position readers build on it. The decode overloads
 * combine them into one struct for each kind of request. The views in those structs need the JSON
 * to outlive them.
 */
#include "src/lsp/params.h"

namespace talint::lsp {

const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string_view> string_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  // get_ref refers to the string inside the JSON; a view of a copy made by get would dangle as
  // soon as this returns.
  return std::string_view(value->get_ref<const std::string&>());
}

std::optional<bool> bool_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<int64_t> count_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  // The library holds unsigned and signed whole numbers as separate kinds, so both are read. The
  // bound is checked before the cast: 2147483647 passes and 2147483648 gives nothing.
  if (value->is_number_unsigned()) {
    const auto n = value->get<uint64_t>();
    if (n > 2147483647u) return std::nullopt;
    return static_cast<int64_t>(n);
  }
  if (value->is_number_integer()) {
    const auto n = value->get<int64_t>();
    if (n < 0 || n > 2147483647) return std::nullopt;
    return n;
  }
  // A number written as 3.0 is held as floating point and ends here too, although its value is
  // whole.
  return std::nullopt;
}

const json* path(const json& object, std::initializer_list<std::string_view> keys) {
  // With no keys at all the answer is the object itself.
  const json* at = &object;
  for (std::string_view key : keys) {
    at = member(*at, key);
    if (at == nullptr) return nullptr;
  }
  return at;
}

bool array_holds(const json& object, std::initializer_list<std::string_view> keys,
                 std::string_view text) {
  const json* array = path(object, keys);
  if (array == nullptr || !array->is_array()) return false;
  for (const json& item : *array) {
    // Items that are not strings are passed over, so an odd entry does not hide a match after it.
    if (item.is_string() && item.get_ref<const std::string&>() == text) return true;
  }
  return false;
}

std::optional<LspPosition> position_of(const json& value) {
  const std::optional<int64_t> line = count_member(value, "line");
  const std::optional<int64_t> character = count_member(value, "character");
  if (!line || !character) return std::nullopt;
  return LspPosition{*line, *character};
}

std::optional<LspRange> range_of(const json& value) {
  const json* start = member(value, "start");
  const json* end = member(value, "end");
  if (start == nullptr || end == nullptr) return std::nullopt;
  const std::optional<LspPosition> s = position_of(*start);
  const std::optional<LspPosition> e = position_of(*end);
  if (!s || !e) return std::nullopt;
  return LspRange{*s, *e};
}

std::optional<std::string_view> document_uri(const json& params) {
  const json* document = member(params, "textDocument");
  return document == nullptr ? std::nullopt : string_member(*document, "uri");
}

bool decode(const json& params, DocumentParams& out) {
  const std::optional<std::string_view> uri = document_uri(params);
  if (!uri) return false;
  out.uri = *uri;
  return true;
}

bool decode(const json& params, PositionParams& out) {
  const std::optional<std::string_view> uri = document_uri(params);
  const json* position = member(params, "position");
  const std::optional<LspPosition> p = position != nullptr ? position_of(*position) : std::nullopt;
  if (!uri || !p) return false;
  // Written only once both parts are read, so a failed decode leaves out as it was.
  out = {*uri, *p};
  return true;
}

bool decode(const json& params, ReferenceParams& out) {
  PositionParams at;
  if (!decode(params, at)) return false;
  const json* context = member(params, "context");
  const json* include = context == nullptr ? nullptr : member(*context, "includeDeclaration");
  // A missing context or includeDeclaration counts as false, but a member that is there and is no
  // boolean, null included, refuses the whole request.
  if (include != nullptr && !include->is_boolean()) return false;
  out = {at.uri, at.position, include != nullptr && include->get<bool>()};
  return true;
}

bool decode(const json& params, RenameParams& out) {
  PositionParams at;
  const std::optional<std::string_view> new_name = string_member(params, "newName");
  // An empty new name passes here; rename refuses it later with a message that the user can read.
  if (!decode(params, at) || !new_name) return false;
  out = {at.uri, at.position, *new_name};
  return true;
}

bool decode(const json& params, CodeActionParams& out) {
  const std::optional<std::string_view> uri = document_uri(params);
  const json* range = member(params, "range");
  const std::optional<LspRange> at = range != nullptr ? range_of(*range) : std::nullopt;
  if (!uri || !at) return false;
  // This also empties only and diagnostics, so nothing of an earlier use of out remains. The rest
  // is read after it, so out may be partly filled when the answer is false.
  out = {*uri, *at, std::nullopt, {}};
  // A client may ask at the cursor and name the diagnostics of its line.
  if (const json* given = path(params, {"context", "diagnostics"}); given && given->is_array()) {
    for (const json& d : *given) {
      const json* where = member(d, "range");
      // A diagnostic without a readable range is skipped and the request still stands, since the
      // list only adds places to the range asked for.
      if (const std::optional<LspRange> r = where ? range_of(*where) : std::nullopt) {
        out.diagnostics.push_back(*r);
      }
    }
  }
  // Here a wrong shape does refuse the request. The emplace keeps an empty array apart from a
  // missing member: the first gives a list with no kinds, the second leaves only without a value.
  if (const json* only = path(params, {"context", "only"})) {
    if (!only->is_array()) return false;
    out.only.emplace();
    for (const json& kind : *only) {
      if (!kind.is_string()) return false;
      out.only->push_back(kind.get<std::string>());
    }
  }
  return true;
}

}  // namespace talint::lsp
