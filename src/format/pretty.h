// The pretty output, for people: each diagnostic as its gnu line, then its
// source line with the range underlined, then its notes; a count at the end.
// Colours, when asked for, are the ANSI sequences compilers use.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

struct DiagnosticTotals {
  int64_t errors = 0;
  int64_t warnings = 0;
  int64_t files = 0;  // the sources checked
  // Whether warnings alone make the exit status 2, as the summary then says;
  // they do unless --fail-on says otherwise.
  bool warnings_fail = true;
};

void add_to_totals(DiagnosticTotals& totals, const SourceResult& source);

// `source.text` gives the lines shown; a source not checked shows nothing.
void write_pretty(const SourceResult& source, bool color, TextSink& out);
// "N errors and M warnings in K files", with a line end; when only warnings
// were found and they fail the check, the line says so.
void write_pretty_totals(const DiagnosticTotals& totals, TextSink& out);
// Every source, then the totals.
void write_pretty(std::span<const SourceResult> sources, bool color, TextSink& out);

}  // namespace talint
