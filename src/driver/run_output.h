// What a run of several sources prints, in the format asked for: the classic
// lines as each source is checked, or one of the renderers over the records.
// Every format but junit streams source by source: json and sarif are one
// document, written as each source is checked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "src/driver/options.h"
#include "src/driver/source_run.h"
#include "src/format/json.h"
#include "src/format/pretty.h"
#include "src/format/sarif.h"
#include "src/format/source_result.h"
#include "src/format/statistics.h"
#include "src/ground/text_sink.h"

namespace talint {

struct RunTotals {
  int64_t diagnostics = 0;
  std::size_t sources = 0;      // every source given, a folder's each
  std::size_t with_found = 0;   // of them, those with a diagnostic
  std::size_t not_checked = 0;  // those that could not be checked or read
};

struct RunOutput {
  OutputFormat format = OutputFormat::classic;
  bool color = false;                    // pretty only
  std::filesystem::path current_folder;  // what sarif paths are relative to
  TextSink* out = nullptr;               // standard output
  std::vector<SourceResult> results;     // junit: every source, until the end
  JsonWriter json;
  SarifWriter sarif;
  DiagnosticTotals totals;     // pretty
  bool several = false;        // several sources: the classic summaries name theirs, a total ends
  bool quiet = false;          // nothing for a source without a diagnostic, and no banner
  bool statistics = false;     // a count per rule at the end
  bool warnings_fail = false;  // junit: a warning is a failure
  RuleStatistics rule_statistics;
  RunTotals run_totals;  // the classic total line's figures
};

// What each source's check must produce for this output.
SourceRunMode run_mode(OutputFormat format);

// The banner line and a blank line, which every classic run begins with.
void write_banner(TextSink& out);

// The classic banner; nothing for the other formats.
void begin_output(RunOutput& output);

// True for the formats whose lines for a source depend on that source alone
// (gnu, github): render_source can write them on the thread that checked it.
bool renders_each_source(OutputFormat format);

// The lines of one source in such a format, taking its records; safe to call
// on several threads at once for different sources.
void render_source(const RunOutput& output, const SourceJob& job, SourceOutcome& outcome,
                   TextSink& out);

// Reports one source as the format tells a result or a failure; `rendered`
// when render_source has written its lines already.
void report_source(RunOutput& output, const SourceJob& job, SourceOutcome&& outcome,
                   bool rendered = false);

// The classic total line of several sources, the pretty totals, or the json
// or sarif document; then the statistics, if asked for.
void end_output(RunOutput& output);

}  // namespace talint
