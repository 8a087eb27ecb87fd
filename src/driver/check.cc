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

void write_summary(TextSink& out, int64_t error_count) {
  if (error_count == 0) {
    sink_write(out, "\n\tNo error detected.\n");
  } else if (error_count == 1) {
    sink_write(out, "\n\t1 Error detected.\n");
  } else {
    sink_printf(out, "\n\t%" PRId64 " Errors detected.\n", error_count);
  }
}

// An undefined name that a function defined further on has: the call came
// before the function was known. Says so instead of guessing a spelling.
void note_functions_defined_later(std::vector<DiagnosticRecord>& records, std::size_t first,
                                  const CrossReference& xref) {
  std::size_t use = 0;
  for (std::size_t i = first; i < records.size(); ++i) {
    DiagnosticRecord& record = records[i];
    if (record.rule != rule_info(RuleId::undefined).id) continue;
    // Each undefined use gave one record, in the same order.
    while (use < xref.uses.size() && (xref.uses[use].declaration >= 0 || xref.uses[use].library)) {
      ++use;
    }
    if (use == xref.uses.size()) return;
    const NameUse& u = xref.uses[use++];
    for (const Declaration& decl : xref.declarations) {
      if (decl.kind != DeclarationKind::function || decl.name != u.name) continue;
      if (!(u.range.begin < decl.name_range.begin)) continue;
      record.notes.clear();
      record.notes.push_back({"'" + record.name + "' is a function defined on line " +
                                  std::to_string(decl.name_range.begin.line) +
                                  "; declare it before this use with a prototype",
                              true, decl.name_range});
      break;
    }
  }
}

}  // namespace

CheckResult check_source(const CheckInput& input, TextSink& out, TextSink& listing) {
  auto run = std::make_unique<Run>();
  run->diagnostics.source_name = input.source_name;
  run->diagnostics.out = input.classic_output ? &out : nullptr;
  run->diagnostics.records = input.records;
  const std::size_t records_before = input.records ? input.records->size() : 0;
  // Records take their hints and places from a cross-reference, kept here
  // when the caller wants none.
  CrossReference own_xref;
  run->cross_reference = input.cross_reference ? input.cross_reference
                         : input.records       ? &own_xref
                                               : nullptr;
  run->files.listing = &listing;
  run->scanner.track_positions = run->cross_reference != nullptr;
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
  Declarations d{run->symbols, run->names, run->diagnostics,
                 listing,      nullptr,    run->cross_reference};
  close_cross_reference(d, run->shifted_end);
  write_totals(l, run->scanner.line_number);
  if (input.records && run->cross_reference) finish_guidance(*run, parsed, records_before);
  if (input.records && run->cross_reference) {
    note_functions_defined_later(*input.records, records_before, *run->cross_reference);
  }
  if (input.classic_output) write_summary(out, run->diagnostics.error_count);
  return {run->diagnostics.error_count, run->scanner.source.read_error};
}

}  // namespace talint
