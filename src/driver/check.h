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

#include "src/ground/diagnostic_record.h"
#include "src/ground/rules.h"
#include "src/ground/text_sink.h"
#include "src/scanner/scanner.h"
#include "src/symbols/cross_reference.h"

namespace talint {

struct CheckInput {
  std::string source_name;                 // shown in the diagnostics and the listing's first line
  std::FILE* file = nullptr;               // the source as a stream, or
  std::string_view text;                   // the source in memory
  std::optional<uint64_t> file_size = {};  // the stream's size, when known, for the name pool
  std::size_t read_chunk = 0;  // bytes per read, 0 for the usual; small ones test buffer edges

  // The classic lines (diagnostics, summary) go to `out` unless this is off.
  bool classic_output = true;
  // The summary says which source it is about ("1 Error detected in a.src."),
  // as in a run of several sources; and is left out when nothing was found.
  bool summary_names_source = false;
  bool summary_only_if_found = false;
  // The rules reported; the others are neither written, counted nor kept.
  RuleMask rules = kEveryRule;
  // When set, every diagnostic is also kept here as a record with its range.
  std::vector<DiagnosticRecord>* records = nullptr;
  // When set, every declaration and use of a name is kept here.
  CrossReference* cross_reference = nullptr;
  // When set with a cross-reference: every token read, in order, and the
  // tokens the parse could have taken where the text ends.
  std::vector<ScannedToken>* tokens = nullptr;
  std::vector<int32_t>* accepted_at_end = nullptr;
};

struct CheckResult {
  int64_t error_count = 0;   // the diagnostics reported, of either severity
  RuleCounts rule_counts{};  // the same, by rule
  int read_error = 0;        // errno of a failed read of the source, 0 if none
  // Where the parse gave up before the end of the source, when ranges are
  // kept: what follows was not checked.
  std::optional<SourcePosition> stopped_at;
};

// Writes the diagnostics and the summary to `out`, the listing to `listing`
// (sink_to_nothing() for none).
CheckResult check_source(const CheckInput& input, TextSink& out, TextSink& listing);

}  // namespace talint
