// The open documents, each kept whole in memory with its latest analysis.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "src/lsp/analysis.h"
#include "src/lsp/line_index.h"

namespace talint::lsp {

struct Document {
  std::string uri;
  std::string name;  // the file name the analysis is given
  std::string text;
  int64_t version = 0;
  LineIndex lines;
  Analysis analysis;
};

using DocumentStore = std::map<std::string, Document, std::less<>>;

// The path of a file URI with its %-escapes decoded; another URI as it is.
std::string name_from_uri(std::string_view uri);

// Takes the new text, indexes its lines and analyses it.
void set_text(Document& document, std::string text, const AnalyzeDocument& analyze);

// Indexes the analysis's cross-reference, once for each analysis.
void index_when_needed(Document& document);

inline DocumentText text_of(const Document& document, PositionEncoding encoding) {
  return {document.text, document.lines, encoding};
}

}  // namespace talint::lsp
