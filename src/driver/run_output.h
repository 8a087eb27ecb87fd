// What a run of several sources prints, in the format asked for: the classic
// lines as each source is checked, or one of the renderers over the records.
// gnu and pretty stream source by source; json and sarif are one document,
// written once every source has been checked.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "src/driver/options.h"
#include "src/driver/source_run.h"
#include "src/format/pretty.h"
#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

struct RunOutput {
  OutputFormat format = OutputFormat::classic;
  bool color = false;                    // pretty only
  std::filesystem::path current_folder;  // what sarif paths are relative to
  TextSink* out = nullptr;               // standard output
  std::vector<SourceResult> results;     // json and sarif: every source, until the end
  std::deque<std::string> texts;         // the bytes that `results` show; a deque never moves them
  DiagnosticTotals totals;               // pretty
};

// What each source's check must produce for this output.
SourceRunMode run_mode(OutputFormat format);

// The banner line and a blank line, which every classic run begins with.
void write_banner(TextSink& out);

// The classic banner; nothing for the other formats.
void begin_output(RunOutput& output);

// Reports one source as the format tells a result or a failure.
void report_source(RunOutput& output, const SourceJob& job, SourceOutcome&& outcome);

// The pretty totals, or the json or sarif document.
void end_output(RunOutput& output);

}  // namespace talint
