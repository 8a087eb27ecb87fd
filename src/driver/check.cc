/*
 * Runs one check from end to end: it fills a Run from the caller's input, opens the source, and
 * lets parse_program drive the scanner, the declaration checks and the listing over that shared
 * state. The listing's heading must come before the parse and its totals after it. Records are
 * completed only once the cross-reference is closed, and the summary and result are taken from the
 * run last.
 */
#include "src/driver/check.h"

#include <cinttypes>
#include <memory>
#include <string>
#include <vector>

#include "src/driver/run.h"
#include "src/driver/run_host.h"
#include "src/ground/rules.h"
#include "src/listing/listing.h"
#include "src/symbols/actions.h"

namespace talint {

namespace {

// One error in a.src with summary_names_source set gives "\n\t1 Error detected in a.src.\n"; with
// summary_only_if_found and no error, nothing is written.
void write_summary(TextSink& out, int64_t error_count, const CheckInput& input) {
  if (input.summary_only_if_found && error_count == 0) return;
  if (error_count == 0) {
    sink_write(out, "\n\tNo error detected");
  } else if (error_count == 1) {
    sink_write(out, "\n\t1 Error detected");
  } else {
    sink_printf(out, "\n\t%" PRId64 " Errors detected", error_count);
  }
  if (input.summary_names_source) {
    sink_write(out, " in ");
    sink_write(out, input.source_name);
  }
  sink_write(out, ".\n");
}

}  // namespace

CheckResult check_source(const CheckInput& input, TextSink& out, TextSink& listing) {
  auto run = std::make_unique<Run>();
  run->diagnostics.source_name = input.source_name;
  run->diagnostics.out = input.classic_output ? &out : nullptr;
  run->diagnostics.records = input.records;
  // The caller's vector may already hold records of earlier checks; this marks where this run's
  // own begin.
  const std::size_t records_before = input.records ? input.records->size() : 0;
  run->diagnostics.reported = input.rules;
  // Records take their hints and places from a cross-reference, kept here
  // when the caller wants none.
  CrossReference own_xref;
  run->cross_reference = input.cross_reference ? input.cross_reference
                         : input.records       ? &own_xref
                                               : nullptr;
  run->files.listing = &listing;
  // Positions cost work in the scanner, so they are kept only when a cross-reference will use
  // them; stopped_at below depends on the same condition.
  run->scanner.track_positions = run->cross_reference != nullptr;
  if (run->cross_reference) {
    run->tokens = input.tokens;
    run->accepted_at_end = input.accepted_at_end;
  }
  expect_source_size(run->names,
                     input.file ? input.file_size : std::optional<uint64_t>(input.text.size()));
  // A stream wins over in-memory text when both are given.
  if (input.file) {
    open_source_file(run->scanner.source, input.file);
  } else {
    open_source_memory(run->scanner.source, input.text);
  }
  if (input.read_chunk > 0) run->scanner.source.chunk = input.read_chunk;

  sink_write(listing, "Source file = \"");
  sink_write(listing, input.source_name);
  sink_write(listing, "\"\n");
  Listing l{listing, run->symbols, run->names, run->diagnostics, run->cross_reference};
  begin_listing(l);
  // However the parse ended, the listing and summary are completed.
  const int parsed = parse_program(*run);
  const bool accepted = parsed == 0;
  Declarations d{run->symbols, run->names, run->diagnostics,
                 listing,      nullptr,    run->cross_reference};
  close_cross_reference(d, run->shifted_end);
  write_totals(l, run->scanner.line_number);
  const int64_t classic_count = run->diagnostics.error_count;  // the classic summary's
  if (input.records && run->cross_reference) {
    note_functions_defined_later(*input.records, *run->cross_reference);
    // Last, as it leaves records out: the indices above still hold.
    finish_guidance(*run, parsed, records_before);
  }
  if (input.classic_output) write_summary(out, classic_count, input);
  // Read after finish_guidance, so these counts are the run's final ones, while the summary used
  // classic_count.
  CheckResult result{run->diagnostics.error_count,
                     run->diagnostics.rule_counts,
                     run->scanner.source.read_error,
                     {}};
  // Both a syntax error and a stack overflow end here; the lookahead is the token the parse could
  // not get past.
  if (!accepted && run->cross_reference) result.stopped_at = run->lookahead_range.begin;
  return result;
}

}  // namespace talint
