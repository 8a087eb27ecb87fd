// All state of one check, owned by the caller: a test or a fuzzer can run
// many checks in one process.
#pragma once

#include <cstdint>
#include <string>

#include "src/driver/text_sink.h"
#include "src/scanner/name_pool.h"
#include "src/scanner/scanner.h"
#include "src/scanner/source_reader.h"
#include "src/symbols/symbol_tables.h"

namespace talint {

struct RunFiles {
  std::string source_name;   // as given by the caller, shown in every diagnostic
  std::string listing_name;
  SourceReader source;
  TextSink* out = nullptr;      // standard output
  TextSink* listing = nullptr;  // the listing file
};

struct Run {
  RunFiles files;
  int64_t error_count = 0;
  ScannerState scanner;
  NamePool names;
  SymbolTables symbols;
};

}  // namespace talint
