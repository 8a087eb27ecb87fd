#include "src/ground/diagnostics.h"

#include <cinttypes>

namespace talint {

namespace {

void write_head(Diagnostics& diagnostics, int64_t line) {
  TextSink& out = *diagnostics.out;
  sink_write(out, "Error ");
  sink_write(out, diagnostics.source_name);
  sink_printf(out, " %" PRId64 " : ", line);
  ++diagnostics.error_count;
}

}  // namespace

void report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'s'> message,
                  std::string_view name) {
  write_head(diagnostics, line);
  TextSink& out = *diagnostics.out;
  sink_write(out, message.before());
  sink_write(out, name);
  sink_write(out, message.after());
}

void report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'d'> message,
                  int64_t number) {
  write_head(diagnostics, line);
  TextSink& out = *diagnostics.out;
  sink_write(out, message.before());
  sink_printf(out, "%" PRId64, number);
  sink_write(out, message.after());
}

void report_syntax_error(Diagnostics& diagnostics, int64_t line, std::string_view message,
                         std::string_view near) {
  write_head(diagnostics, line);
  TextSink& out = *diagnostics.out;
  sink_write(out, message);
  sink_write(out, " (near ");
  sink_write(out, near);
  sink_write(out, ")\n");
}

}  // namespace talint
