// All state of one check, owned by the caller: a test or a fuzzer can run
// many checks in one process.
#pragma once

#include <vector>

#include "src/check/depth.h"
#include "src/check/guidance.h"
#include "src/ground/diagnostics.h"
#include "src/ground/source_range.h"
#include "src/ground/text_sink.h"
#include "src/scanner/name_pool.h"
#include "src/scanner/scanner.h"
#include "src/scanner/source_reader.h"
#include "src/symbols/cross_reference.h"
#include "src/symbols/suggest.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

struct RunFiles {
  TextSink* listing = nullptr;  // the listing file
};

struct Run {
  // Everything the depth asks for is kept, nothing more; nothing else decides it.
  explicit Run(CheckDepth check_depth = CheckDepth::classic) : depth(check_depth) {
    scanner.names = &names;
    scanner.diagnostics = &diagnostics;
    if (depth != CheckDepth::classic) diagnostics.records = &records;
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const CheckDepth depth;
  RunFiles files;
  Diagnostics diagnostics;  // the source's name, standard output and the error count
  ScannerState scanner;
  NamePool names;
  SymbolTables symbols;
  std::vector<DiagnosticRecord> records;  // beyond the classic depth
  Suggestions suggestions;                // for the records' hints
  // Beyond the classic depth its declarations and undefined uses, for the
  // hints; at the analysis depth every use as well.
  CrossReference cross_reference;
  // Where the last token read stands, beyond the classic depth, and which
  // token it is; a parse without the guidance sets them only for an action.
  SourceRange lookahead_range;
  int32_t lookahead_token = 0;
  // Where the last token shifted ends, beyond the classic depth; a parse
  // without the guidance sets it at the end of input.
  SourcePosition shifted_end;
  std::vector<ScannedToken> tokens;                 // every token read, at the analysis depth
  std::vector<int32_t>* accepted_at_end = nullptr;  // what the parse could take where the text ends
  Guidance guidance;  // the hints after syntax errors, beyond the classic depth
};

}  // namespace talint
