/*
 * Applies the client's open, change and close notifications to the document store. A change list
 * is worked out on a separate string, and only when each entry has been applied does set_text put
 * the result into the document and analyse it. A failure part way therefore leaves the stored text
 * and version as they were, and out_of_step reports that the client has moved on. Ranged changes
 * share one line cursor into the working text, so entries must be applied in list order and the
 * cursor reset when its line start no longer holds.
 */
#include "src/lsp/document_changes.h"

#include <algorithm>
#include <utility>

#include "src/lsp/params.h"

namespace talint::lsp {
namespace {

// The string member `key`, moved out, or nothing.
std::optional<std::string> take_string(json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  // The member stays in the object with a moved-from string, so a text can be taken only once.
  return std::move(found->get_ref<std::string&>());
}

// Applies one ranged change to `text`; false when its range names a line
// the text does not have.
bool replace_range(std::string& text, const LspRange& r, std::string_view new_text,
                   PositionEncoding encoding, LineCursor& cursor) {
  // This walk leaves the shared cursor at the line of the range's start. The end is sought with a
  // copy, because a cursor moved on to the end's line would stand behind text that is about to
  // change.
  const std::optional<std::size_t> begin = walk_to(text, r.start, encoding, cursor);
  LineCursor to_end = cursor;
  const std::optional<std::size_t> end = walk_to(text, r.end, encoding, to_end);
  if (!begin || !end) return false;
  // An end before the start counts as the start, so the length cannot wrap around and the new text
  // is inserted there.
  const std::size_t until = std::max(*begin, *end);
  text.replace(*begin, until - *begin, new_text);
  // The cursor's line starts at or before the change, so it stands, unless
  // the change put a "\n" right after the "\r" that ended the line before.
  if (cursor.start > 0 && cursor.start < text.size() && text[cursor.start - 1] == '\r' &&
      text[cursor.start] == '\n') {
    cursor = {};
  }
  return true;
}

}  // namespace

const Document* open(DocumentStore& documents, json& params, const AnalyzeDocument& analyze,
                     std::string& problem) {
  json* item =
      params.is_object() && params.contains("textDocument") ? &params["textDocument"] : nullptr;
  const std::optional<std::string_view> uri =
      item != nullptr ? string_member(*item, "uri") : std::nullopt;
  // Only the text member is moved from, so the view in `uri` still reads an intact string below.
  std::optional<std::string> text = uri ? take_string(*item, "text") : std::nullopt;
  if (!uri || !text) {
    problem = "no textDocument with a uri and a text";
    return nullptr;
  }
  Document document;
  document.uri = std::string(*uri);
  document.name = name_from_uri(*uri);
  document.version = count_member(*item, "version").value_or(0);
  set_text(document, std::move(*text), analyze);
  // Opening a URI that is already in the store replaces its document. The returned pointer stays
  // good until the entry is erased, since a std::map does not move its elements.
  Document& kept = documents[document.uri];
  kept = std::move(document);
  return &kept;
}

ChangeResult change(DocumentStore& documents, json& params, PositionEncoding encoding,
                    const AnalyzeDocument& analyze) {
  ChangeResult result;
  const std::optional<std::string_view> uri = document_uri(params);
  const auto found = uri ? documents.find(*uri) : documents.end();
  if (found == documents.end()) {
    result.problem = uri ? "no open document " + std::string(*uri) : "no textDocument uri";
    return result;
  }
  Document& document = found->second;
  json* changes = params.contains("contentChanges") ? &params["contentChanges"] : nullptr;
  if (changes == nullptr || !changes->is_array()) {
    result.problem = "no contentChanges";
    result.out_of_step = true;
    return result;
  }
  std::string text;  // the old text is copied only for a ranged change
  bool have_text = false;
  LineCursor cursor;
  for (json& c : *changes) {
    std::optional<std::string> new_text = take_string(c, "text");
    const json* range = member(c, "range");
    const std::optional<LspRange> r = range != nullptr ? range_of(*range) : std::nullopt;
    if (!new_text) {
      result.problem = "a change without text";
    } else if (range != nullptr && !r) {
      result.problem = "a change with a malformed range";
    } else if (range == nullptr) {
      text = std::move(*new_text);
      have_text = true;
      // The cursor described the text just replaced.
      cursor = {};
      continue;
    } else {
      if (!have_text) text = document.text;
      have_text = true;
      if (replace_range(text, *r, *new_text, encoding, cursor)) continue;
      result.problem = "a change with a range past the document's last line";
    }
    result.out_of_step = true;
    return result;
  }
  // Reached with an empty change list: the same text is analysed again under the new version.
  if (!have_text) text = document.text;
  const json* identifier = member(params, "textDocument");
  document.version = count_member(*identifier, "version").value_or(document.version);
  set_text(document, std::move(text), analyze);
  result.document = &document;
  return result;
}

std::optional<std::string> close(DocumentStore& documents, const json& params,
                                 std::string& problem) {
  const std::optional<std::string_view> uri = document_uri(params);
  const auto found = uri ? documents.find(*uri) : documents.end();
  if (found == documents.end()) {
    problem = "no open document to close";
    return std::nullopt;
  }
  // Copied first, because the erase destroys the key.
  std::string closed = found->first;
  documents.erase(found);
  return closed;
}

}  // namespace talint::lsp
