// One whole check, from the source's text to the diagnostics, the listing and
// the summary. The caller owns every file: this reads and writes only the
// streams it is given, so it runs the same in a process of many checks.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/check/depth.h"
#include "src/ground/diagnostic_record.h"
#include "src/ground/rules.h"
#include "src/ground/text_sink.h"
#include "src/scanner/scanner.h"
#include "src/symbols/cross_reference.h"

namespace talint {

// Blocks of an earlier check's result, emptied and filled again: a process
// that checks a large source again and again (the language server) then
// writes on memory it has touched before, not on fresh pages.
struct ReusedBlocks {
  std::vector<ScannedToken> tokens;
  std::vector<NameUse> uses;
};

struct CheckInput {
  std::string source_name;                 // shown in the diagnostics and the listing's first line
  std::FILE* file = nullptr;               // the source as a stream, or
  std::string_view text;                   // the source in memory
  std::optional<uint64_t> file_size = {};  // the stream's size, when known, for the name pool
  std::size_t read_chunk = 0;  // bytes per read, 0 for the usual; small ones test buffer edges
  CheckDepth depth = CheckDepth::classic;
  // The classic lines (diagnostics, summary) go to `out` unless this is off.
  bool classic_output = true;
  // The summary says which source it is about ("1 Error detected in a.src."),
  // as in a run of several sources; and is left out when nothing was found.
  bool summary_names_source = false;
  bool summary_only_if_found = false;
  // The rules reported; the others are neither written, counted nor kept.
  RuleMask rules = kEveryRule;
  // When set, beyond the classic depth: the tokens the parse could have
  // taken where the text ends.
  std::vector<int32_t>* accepted_at_end = nullptr;
  // At the analysis depth: blocks to fill again, taken by the check.
  ReusedBlocks* reuse = nullptr;
};

struct CheckResult {
  int64_t error_count = 0;   // the diagnostics reported, of either severity
  RuleCounts rule_counts{};  // the same, by rule
  int read_error = 0;        // errno of a failed read of the source, 0 if none
  // Beyond the classic depth: every diagnostic as a record, in the order found.
  std::vector<DiagnosticRecord> records;
  // At the analysis depth: every declaration and use of a name. At the
  // diagnostics depth only the declarations.
  CrossReference cross_reference;
  // At the analysis depth: every token read, in order, ending with
  // END_OF_INPUT when the scan reached the end.
  std::vector<ScannedToken> tokens;
  // Where the parse gave up before the end of the source, beyond the
  // classic depth: what follows was not checked.
  std::optional<SourcePosition> stopped_at;
  // The text the parser read and dropped after syntax errors, and the rest it
  // never parsed, in order, when records are kept.
  std::vector<SourceRange> skipped;
};

// Writes the diagnostics and the summary to `out` (with classic_output), the
// listing to `listing` (sink_to_nothing() for none), and keeps what the
// depth asks for.
CheckResult check_source(const CheckInput& input, TextSink& out, TextSink& listing);

}  // namespace talint
