#include "src/check/check.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/check/run.h"
#include "src/check/run_host.h"
#include "src/symbols/suggest.h"

namespace talint {

namespace {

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

// Where a source streamed from a regular file (one of known size) starts, so
// that it can be read again; 0 for a source in memory; nothing when it
// cannot be read again.
std::optional<long> source_start(const CheckInput& input) {
  if (!input.file) return 0;
  if (!input.file_size) return std::nullopt;
  const long at = std::ftell(input.file);
  if (at < 0 || std::fseek(input.file, at, SEEK_SET) != 0) return std::nullopt;
  return at;
}

// One check of the source; nothing when, without the guidance, it met what
// needs it.
std::optional<CheckResult> check_once(const CheckInput& input, TextSink& out, TextSink& listing,
                                      bool guided) {
  auto run = std::make_unique<Run>(input.depth);
  run->diagnostics.source_name = input.source_name;
  run->diagnostics.out = input.classic_output ? &out : nullptr;
  run->diagnostics.reported = input.rules;
  run->files.listing = &listing;
  if (input.depth != CheckDepth::classic) run->accepted_at_end = input.accepted_at_end;
  if (input.depth == CheckDepth::analysis && input.reuse != nullptr) {
    run->tokens = std::move(input.reuse->tokens);
    run->tokens.clear();
    run->cross_reference.uses = std::move(input.reuse->uses);
    run->cross_reference.uses.clear();
  }
  expect_source_size(run->names,
                     input.file ? input.file_size : std::optional<uint64_t>(input.text.size()));
  expect_names(run->symbols, run->names.chain_count);
  if (input.file) {
    open_source_file(run->scanner.source, input.file);
  } else {
    open_source_memory(run->scanner.source, input.text);
  }
  if (input.read_chunk > 0) run->scanner.source.chunk = input.read_chunk;

  sink_write(listing, "Source file = \"");
  sink_write(listing, input.source_name);
  sink_write(listing, "\"\n");
  Listing l = listing_of(*run);
  begin_listing(l);
  // However the parse ended, the listing and summary are completed.
  const int parsed = parse_program(*run, guided);
  if (parsed == kParseWantsGuidance) return std::nullopt;
  CheckContext context = context_of(*run);
  close_cross_reference(context, run->shifted_end);
  write_totals(l, run->scanner.line_number);
  if (input.classic_output) write_summary(out, run->diagnostics.error_count, input);
  if (input.depth != CheckDepth::classic) {
    note_functions_defined_later(run->records, run->cross_reference);
    // Last, as it leaves records out: the indices above still hold.
    finish_guidance(*run, parsed, 0);
  }
  CheckResult result;
  result.error_count = run->diagnostics.error_count;
  result.rule_counts = run->diagnostics.rule_counts;
  result.read_error = run->scanner.source.read_error;
  if (input.depth == CheckDepth::classic) return result;
  if (parsed != 0) result.stopped_at = run->lookahead_range.begin;
  result.records = std::move(run->records);
  result.cross_reference = std::move(run->cross_reference);
  result.tokens = std::move(run->tokens);
  result.skipped = std::move(run->guidance.skipped);
  return result;
}

}  // namespace

CheckResult check_source(const CheckInput& input, TextSink& out, TextSink& listing) {
  // The guidance follows every token for the hints of a syntax error or of a
  // variable not defined, and on a source without either finds nothing to
  // say: that costs about a third of such a check. So a source that can be
  // read again, with a listing that can be written again and no classic
  // lines, is checked without it first, and at the first of those is checked
  // again with it, from the start. The listing the first check wrote is then
  // written over: up to where it stopped both checks write the same bytes,
  // and the second goes on from there.
  // The parse of a text cut at a cursor (accepted_at_end, for completion)
  // nearly always ends at a syntax error, so it takes the guided path at once.
  if (input.depth == CheckDepth::diagnostics && !input.classic_output && !input.accepted_at_end) {
    const std::optional<long> start = source_start(input);
    const std::optional<SinkMark> mark = start ? sink_mark(listing) : std::nullopt;
    if (mark) {
      if (std::optional<CheckResult> quick = check_once(input, out, listing, false)) {
        return std::move(*quick);
      }
      if (input.file) std::clearerr(input.file);
      if (input.file && std::fseek(input.file, *start, SEEK_SET) != 0) {
        CheckResult failed;
        failed.read_error = errno ? errno : EIO;
        return failed;
      }
      // What the stream took of the first check's listing, written over next.
      const long taken = listing.file ? std::ftell(listing.file) : -1;
      if (!sink_rewind(listing, *mark) && listing.write_error == 0) {
        listing.write_error = errno ? errno : EIO;
      }
      CheckResult result = *check_once(input, out, listing, true);
      // Shorter than what it writes over only when the source changed between
      // the checks: the listing's end would be the first one's, so it fails.
      if (listing.file && listing.write_error == 0 &&
          std::ftell(listing.file) + static_cast<long>(sink_pending_size(listing)) < taken) {
        listing.write_error = EIO;
      }
      return result;
    }
  }
  return *check_once(input, out, listing, true);
}

}  // namespace talint
