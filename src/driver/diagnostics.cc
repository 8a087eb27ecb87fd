/*
 * Writes diagnostics to the run's sink: both kinds share a head giving the source name and the
 * scanner's current line, then add their own text and raise the run's error count.
 */
#include "src/driver/diagnostics.h"

#include <cinttypes>
#include <cstring>

#include "src/driver/run.h"

namespace talint {

namespace {

void write_head(Run& run) {
  TextSink& out = *run.files.out;
  sink_write(out, "Error ");
  sink_write(out, run.files.source_name);
  sink_printf(out, " %" PRId64 " : ", run.scanner.line_number);
}

}  // namespace

void report_syntax_error(Run& run, const char* message) {
  TextSink& out = *run.files.out;
  // Must come before token_text is read for the near part.
  settle_token_text(run.scanner);
  write_head(run);
  sink_write(out, message);
  sink_write(out, " (near ");
  sink_write(out, run.scanner.token_text);
  sink_write(out, ")\n");
  ++run.error_count;
}

void report_error(Run& run, const char* message, std::string_view name) {
  write_head(run);
  ++run.error_count;
  // The message holds exactly one %s; the name may be of any length.
  const char* hole = std::strstr(message, "%s");
  TextSink& out = *run.files.out;
  // Without a hole the message goes out as it stands and the name is dropped; the error is already
  // counted.
  if (!hole) {
    sink_write(out, message);
    return;
  }
  sink_write(out, std::string_view(message, static_cast<std::size_t>(hole - message)));
  sink_write(out, name);
  sink_write(out, hole + 2);
}

}  // namespace talint
