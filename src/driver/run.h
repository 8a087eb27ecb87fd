// All state of one check, owned by the caller: a test or a fuzzer can run
// many checks in one process.
#pragma once

#include <cstdint>
#include <vector>

#include "src/driver/guidance.h"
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
  Run() {
    scanner.names = &names;
    scanner.diagnostics = &diagnostics;
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  RunFiles files;
  Diagnostics diagnostics;  // the source's name, standard output and the error count
  ScannerState scanner;
  NamePool names;
  SymbolTables symbols;
  Suggestions suggestions;                          // for the records' hints
  CrossReference* cross_reference = nullptr;        // every declaration and use, when kept
  SourceRange lookahead_range;                      // where the last token read stands, when kept
  int32_t lookahead_token = 0;                      // and which token it is
  SourcePosition shifted_end;                       // where the last token shifted ends, when kept
  std::vector<ScannedToken>* tokens = nullptr;      // every token read, when kept
  std::vector<int32_t>* accepted_at_end = nullptr;  // what the parse could take where the text ends
  Guidance guidance;  // the hints after syntax errors, when ranges are kept
};

}  // namespace talint
