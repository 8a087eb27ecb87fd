// What the server knows of one document: the checker's diagnostic records and
// its cross-reference. Every answer the server gives is computed from these.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "src/ground/diagnostic_record.h"
#include "src/ground/rules.h"
#include "src/lsp/xref_index.h"
#include "src/scanner/scanner.h"
#include "src/symbols/cross_reference.h"

namespace talint::lsp {

struct Analysis {
  std::vector<DiagnosticRecord> records;
  CrossReference cross_reference;
  std::vector<ScannedToken> tokens;  // every token the check read, in order
  // Made on the first request that reads it (index_when_needed), not before
  // the diagnostics are published; until then the uses are in the order found.
  XrefIndex index;
  bool indexed = false;
};

// Checks a document's text in memory; `name` is the file name the records
// carry. Runs after every change, so it must not touch the file system.
// `previous` is the document's analysis until now, given up: the new one may
// fill its blocks again.
using AnalyzeDocument =
    std::function<Analysis(std::string_view text, std::string_view name, Analysis previous)>;

// The checker's answer: the whole check in memory, with no listing and no output.
Analysis check_document(std::string_view text, std::string_view name, Analysis previous = {});
// The same, with the diagnostics of the rules in `rules` only.
Analysis check_document_reporting(std::string_view text, std::string_view name, RuleMask rules,
                                  Analysis previous = {});

// What the parse could take where `text` ends: the token codes, none when
// the text ends inside a comment or a literal.
std::vector<int32_t> tokens_fitting_after(std::string_view text);

// No records, no names: for tests of the server's own paths.
Analysis placeholder_analysis(std::string_view text, std::string_view name, Analysis previous = {});

}  // namespace talint::lsp
