/*
 * Derives a document's file name from its URI and keeps its text, line index and analysis in step.
 * set_text replaces all three and marks the cross-reference index stale; index_when_needed
 * rebuilds that index on the first call after it.
 */
#include "src/lsp/documents.h"

#include <algorithm>
#include <utility>

namespace talint::lsp {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string name_from_uri(std::string_view uri) {
  constexpr std::string_view kFile = "file://";
  if (uri.substr(0, kFile.size()) != kFile) return std::string(uri);
  std::string_view rest = uri.substr(kFile.size());
  // Cut before decoding, so an escaped "?" or "#" stays in the name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Drops a host; with no "/" at all the name is empty.
  if (rest.substr(0, 1) != "/") rest = rest.substr(std::min(rest.find('/'), rest.size()));
  std::string name;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 &&
        hex_value(rest[i + 2]) >= 0) {
      // "%20" gives 2 * 16 + 0 = 32, a blank.
      name += static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
      i += 2;
    } else {
      name += rest[i];
    }
  }
  return name;
}

void set_text(Document& document, std::string text, const AnalyzeDocument& analyze) {
  document.text = std::move(text);
  document.lines = index_lines(document.text, std::move(document.lines));
  // The old analysis goes before the new one is made, but for the blocks
  // the new one fills again.
  XrefIndex index = std::move(document.analysis.index);
  // The index was moved out first, so it survives whatever the analysis does with the old result.
  document.analysis = analyze(document.text, document.name, std::move(document.analysis));
  document.analysis.index = std::move(index);  // its blocks, for the index to come
  document.analysis.indexed = false;
}

void index_when_needed(Document& document) {
  Analysis& a = document.analysis;
  if (a.indexed) return;
  a.index = index_cross_reference(a.cross_reference, std::move(a.index));
  a.indexed = true;
}

}  // namespace talint::lsp
