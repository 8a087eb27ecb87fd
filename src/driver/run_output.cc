/*
 * Turns the outcome of each source into the chosen output format and keeps the totals of the run.
 * begin_output must come first, as it sets the sinks and opens the json or sarif document;
 * report_source then takes one outcome at a time, and end_output closes the document or writes the
 * totals. For gnu and github, render_source may write a source's lines to another sink beforehand,
 * and report_source is then told so and does the counting. The junit results are held back until
 * the end.
 */
#include "src/driver/run_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "src/format/github.h"
#include "src/format/gnu.h"
#include "src/format/json.h"
#include "src/format/junit.h"
#include "src/format/sarif.h"
#include "src/ground/escaped_text.h"

namespace talint {

namespace {

// Copies the message at once, since a later strerror call may overwrite the buffer it returns.
std::string error_text(int error) { return std::strerror(error); }

// The classic output tells a source it could not check on standard output,
// as it always has, and a failed read or write on standard error. Names show
// their control bytes escaped, as everywhere.
void report_classic(TextSink& out, const SourceJob& job, const SourceOutcome& o) {
  // The escaped texts stay in locals because the pointers taken from them are used down to the end
  // of the function.
  const std::string shown_listing = escape_controls(job.listing.value_or(""));
  const std::string shown_name = escape_controls(job.name);
  const char* listing = shown_listing.c_str();
  // Every refusal returns from the switch, so the listing and read errors below are told only for
  // a source that was not refused.
  switch (o.refusal) {
    case SourceRefusal::not_found:
      return sink_printf(out, "Error: %s not found.\n", shown_name.c_str());
    case SourceRefusal::would_overwrite:
      return sink_printf(out, "Error: %s would overwrite the source.\n", listing);
    case SourceRefusal::listing_taken:
      return sink_printf(out, "Error: %s is already the listing of %s.\n", listing,
                         escape_controls(job.listing_owner).c_str());
    case SourceRefusal::cannot_create:
      return sink_printf(out, "Error: %s cannot create.\n", listing);
    case SourceRefusal::empty_folder:
      return sink_printf(out, "Error: %s holds no source (*.src).\n", job.name.c_str());
    case SourceRefusal::folder_unread:
      return sink_printf(out, "Error: %s cannot be read: %s.\n", job.name.c_str(),
                         std::strerror(o.refusal_error));
    case SourceRefusal::none:
      break;
  }
  // These two tests are independent: a source with both failures gets two lines here, where
  // problem_of gives only one.
  if (o.listing_error != 0) {
    std::fprintf(stderr, "talint: cannot write %s: %s\n", listing, std::strerror(o.listing_error));
  }
  if (o.read_error != 0) {
    std::fprintf(stderr, "talint: cannot read %s: %s\n", shown_name.c_str(),
                 std::strerror(o.read_error));
  }
}

// Why the source has no result, for the formats other than classic; empty
// when it has one.
std::string problem_of(const SourceJob& job, const SourceOutcome& o) {
  const std::string listing = job.listing.value_or("");
  switch (o.refusal) {
    case SourceRefusal::not_found:
      return "cannot open: " + error_text(o.refusal_error);
    case SourceRefusal::would_overwrite:
      return "the listing " + listing + " would overwrite the source";
    case SourceRefusal::listing_taken:
      return "the listing " + listing + " is already the listing of " + job.listing_owner;
    case SourceRefusal::cannot_create:
      return "cannot create the listing " + listing + ": " + error_text(o.refusal_error);
    case SourceRefusal::empty_folder:
      return "a folder that holds no source (*.src)";
    case SourceRefusal::folder_unread:
      return "cannot read the folder: " + error_text(o.refusal_error);
    case SourceRefusal::none:
      break;
  }
  if (o.read_error != 0) return "cannot read: " + error_text(o.read_error);
  if (o.listing_error != 0) {
    return "cannot write the listing " + listing + ": " + error_text(o.listing_error);
  }
  return {};
}

// gnu and pretty tell on standard error why a source has no result.
void tell_problem(TextSink& out, const SourceJob& job, const std::string& problem) {
  // What was written before it comes first, also on a terminal.
  sink_flush_pending(out);
  std::fprintf(stderr, "talint: %s: %s\n", escape_controls(job.name).c_str(),
               escape_controls(problem).c_str());
}

// Moves the records out of the outcome when there is no problem, so call it at most once for each
// outcome. Code that needs only the reason afterwards calls problem_of.
SourceResult result_of(const SourceJob& job, SourceOutcome& o) {
  SourceResult r;
  r.name = job.name;
  r.problem = problem_of(job, o);
  // A source not read to its end, or whose listing failed, has no result to
  // trust: its diagnostics are left out and the problem stands instead.
  r.checked = r.problem.empty();
  if (r.checked) r.records = std::move(o.records);
  // The listing is named only if it was written, even when the job asked for one.
  if (o.listing_written) r.listing = job.listing;
  return r;
}

}  // namespace

SourceRunMode run_mode(OutputFormat format) {
  SourceRunMode mode;
  mode.depth = format == OutputFormat::classic ? CheckDepth::classic : CheckDepth::diagnostics;
  // Only these show the source's lines, or count its columns in characters.
  mode.keep_text = format == OutputFormat::pretty || format == OutputFormat::sarif;
  return mode;
}

void write_banner(TextSink& out) {
  // TALINT_VERSION must be a string literal, as it is joined to its neighbours at compile time.
  sink_write(out, "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n");
  sink_write(out, "\n");
}

void begin_output(RunOutput& output) {
  if (output.format == OutputFormat::classic && !output.quiet) write_banner(*output.out);
  output.json.out = output.out;
  output.sarif.out = output.out;
  output.sarif.current_folder = output.current_folder;
  if (output.format == OutputFormat::json) begin_json(output.json);
  if (output.format == OutputFormat::sarif) begin_sarif(output.sarif);
}

bool renders_each_source(OutputFormat format) {
  return format == OutputFormat::gnu || format == OutputFormat::github;
}

// Writes to the sink it is given and changes no totals, since `output` is const; the counting is
// left to report_source. The outcome's records may be moved away here, but its error count stays
// for that later call.
void render_source(const RunOutput& output, const SourceJob& job, SourceOutcome& outcome,
                   TextSink& out) {
  if (output.quiet && complete(outcome) && outcome.error_count == 0) return;
  if (output.format == OutputFormat::gnu) write_gnu(result_of(job, outcome), out);
  if (output.format == OutputFormat::github) write_github(result_of(job, outcome), out);
}

void report_source(RunOutput& output, const SourceJob& job, SourceOutcome&& outcome,
                   bool rendered) {
  TextSink& out = *output.out;
  RunTotals& totals = output.run_totals;
  // Counting comes before the quiet return below, so a source that shows nothing is still part of
  // the totals.
  ++totals.sources;
  // A failed listing alone does not make a source unchecked: its diagnostics still enter the
  // totals.
  if (outcome.refusal != SourceRefusal::none || outcome.read_error != 0) {
    ++totals.not_checked;
  } else {
    totals.diagnostics += outcome.error_count;
    if (outcome.error_count > 0) ++totals.with_found;
    add_source(output.rule_statistics, outcome.rule_counts);
  }
  // A source without a diagnostic that was checked has nothing to show.
  if (output.quiet && complete(outcome) && outcome.error_count == 0) return;
  switch (output.format) {
    case OutputFormat::classic:
      return report_classic(out, job, outcome);
    case OutputFormat::gnu:
    case OutputFormat::pretty: {
      if (rendered) {
        // gnu's lines are written: only a source without a result is left to tell.
        if (!complete(outcome)) tell_problem(out, job, problem_of(job, outcome));
        return;
      }
      SourceResult result = result_of(job, outcome);
      result.text = outcome.text;
      // A pointer into the outcome, which outlives this local result.
      if (outcome.has_lines) result.lines = &outcome.lines;
      if (output.format == OutputFormat::gnu) {
        write_gnu(result, out);
      } else {
        write_pretty(result, output.color, out);
        add_to_totals(output.totals, result);
      }
      // For gnu and pretty the problem goes to standard error, after whatever the writer put out;
      // tell_problem flushes that first.
      if (!result.checked) tell_problem(out, job, result.problem);
      return;
    }
    case OutputFormat::github:
      if (!rendered) write_github(result_of(job, outcome), out);
      return;
    case OutputFormat::json:
      return write_json_source(output.json, result_of(job, outcome));
    case OutputFormat::sarif: {
      SourceResult result = result_of(job, outcome);
      result.text = outcome.text;
      if (outcome.has_lines) result.lines = &outcome.lines;
      return write_sarif_source(output.sarif, result);
    }
    case OutputFormat::junit:
      // Kept until end_output, so it is given no pointer to the outcome's lines, which may be gone
      // by then.
      output.results.push_back(result_of(job, outcome));
      return;
  }
}

namespace {

// "Total: 3 Errors detected in 2 of 5 sources; 1 not checked."
void write_total_line(const RunTotals& totals, TextSink& out) {
  if (totals.diagnostics == 0) {
    sink_printf(out, "\n\tTotal: No error detected in %zu sources", totals.sources);
  } else {
    sink_printf(out, "\n\tTotal: %" PRId64 " %s detected in %zu of %zu sources", totals.diagnostics,
                totals.diagnostics == 1 ? "Error" : "Errors", totals.with_found, totals.sources);
  }
  if (totals.not_checked > 0) sink_printf(out, "; %zu not checked", totals.not_checked);
  sink_write(out, ".\n");
}

}  // namespace

void end_output(RunOutput& output) {
  TextSink& out = *output.out;
  // Null when no statistics were asked for, which both end_json and the last line below are given
  // to tell or test.
  const RuleStatistics* statistics = output.statistics ? &output.rule_statistics : nullptr;
  switch (output.format) {
    case OutputFormat::classic:
      if (output.several) write_total_line(output.run_totals, out);
      break;
    case OutputFormat::gnu:
    case OutputFormat::github:
      break;
    case OutputFormat::junit:
      // junit and sarif return without statistics and json puts them in its document; the formats
      // that break out of the switch get them after their totals.
      return write_junit(output.results, output.warnings_fail, out);
    case OutputFormat::pretty:
      write_pretty_totals(output.totals, out);
      break;
    case OutputFormat::json:
      return end_json(output.json, statistics);
    case OutputFormat::sarif:
      return end_sarif(output.sarif);
  }
  if (statistics) write_statistics(*statistics, out);
}

}  // namespace talint
