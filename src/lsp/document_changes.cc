/*
 * Applies the client's open, change and close notifications to the document store. The params are
 * checked first and the store is written last, so a refused notification leaves a reason in
 * `problem` and the documents untouched. Opening and changing both end in set_text, which renews
 * the line index and the analysis along with the text.
 */
#include "src/lsp/document_changes.h"

#include <algorithm>
#include <utility>

#include "src/lsp/params.h"

namespace talint::lsp {

const Document* open(DocumentStore& documents, const json& params, const AnalyzeDocument& analyze,
                     std::string& problem) {
  const json* item = member(params, "textDocument");
  const std::optional<std::string_view> uri =
      item != nullptr ? string_member(*item, "uri") : std::nullopt;
  const std::optional<std::string_view> text =
      item != nullptr ? string_member(*item, "text") : std::nullopt;
  if (!uri || !text) {
    problem = "no textDocument with a uri and a text";
    return nullptr;
  }
  Document document;
  document.uri = std::string(*uri);
  document.name = name_from_uri(*uri);
  document.version = count_member(*item, "version").value_or(0);
  set_text(document, std::string(*text), analyze);
  // The slot is looked up before the move, while document.uri still holds the key. Opening a URI
  // that is already open replaces its document.
  Document& kept = documents[document.uri];
  kept = std::move(document);
  // Map entries stay where they are when others come and go, so the pointer holds until this
  // document is closed.
  return &kept;
}

const Document* change(DocumentStore& documents, const json& params, PositionEncoding encoding,
                       const AnalyzeDocument& analyze, std::string& problem) {
  const std::optional<std::string_view> uri = document_uri(params);
  const json* changes = member(params, "contentChanges");
  if (!uri || changes == nullptr || !changes->is_array()) {
    problem = "no textDocument uri or no contentChanges";
    return nullptr;
  }
  const auto found = documents.find(*uri);
  if (found == documents.end()) {
    problem = "no open document " + std::string(*uri);
    return nullptr;
  }
  Document& document = found->second;
  // The edits go to a copy: when the second of two changes is malformed, the first must not have
  // reached the document.
  std::string text = document.text;
  for (const json& c : *changes) {
    const std::optional<std::string_view> new_text = string_member(c, "text");
    if (!new_text) {
      problem = "a change without text";
      return nullptr;
    }
    const json* range = member(c, "range");
    if (range == nullptr) {
      text = std::string(*new_text);
      continue;
    }
    const std::optional<LspRange> r = range_of(*range);
    if (!r) {
      problem = "a change with a malformed range";
      return nullptr;
    }
    // A range counts in the text left by the changes before it, so the index is built anew for
    // each ranged change.
    const LineIndex lines = index_lines(text);
    const DocumentText at{text, lines, encoding};
    const std::size_t begin = offset_of(at, r->start);
    // An end before the start becomes an empty range. With begin 5 and end 3 the unsigned
    // difference would wrap to a huge count; here it is 0 and the text is inserted at 5.
    const std::size_t end = std::max(begin, offset_of(at, r->end));
    text.replace(begin, end - begin, *new_text);
  }
  const json* identifier = member(params, "textDocument");
  document.version = count_member(*identifier, "version").value_or(document.version);
  set_text(document, std::move(text), analyze);
  return &document;
}

std::optional<std::string> close(DocumentStore& documents, const json& params,
                                 std::string& problem) {
  const std::optional<std::string_view> uri = document_uri(params);
  const auto found = uri ? documents.find(*uri) : documents.end();
  if (found == documents.end()) {
    problem = "no open document to close";
    return std::nullopt;
  }
  // Copied first, since erasing the entry destroys its key.
  std::string closed = found->first;
  documents.erase(found);
  return closed;
}

}  // namespace talint::lsp
