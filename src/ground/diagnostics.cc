#include "src/ground/diagnostics.h"

#include <cinttypes>
#include <string>

#include "src/ground/utf8.h"

namespace talint {

namespace {

void write_head(Diagnostics& diagnostics, int64_t line) {
  ++diagnostics.error_count;
  if (!diagnostics.out) return;
  TextSink& out = *diagnostics.out;
  sink_write(out, "Error ");
  sink_write(out, diagnostics.source_name);
  sink_printf(out, " %" PRId64 " : ", line);
}

// Keeps the record of a diagnostic whose message is `head`, `middle`, `tail`
// (the tail ends in the line end, which the record leaves out).
void keep_record(Diagnostics& diagnostics, int64_t line, std::string_view head,
                 std::string_view middle, std::string_view tail, std::string_view name,
                 Fault fault) {
  if (!diagnostics.records) return;
  DiagnosticRecord record;
  record.range = fault.range;
  record.classic_line = line;
  const RuleInfo& rule = rule_info(fault.rule);
  record.rule = rule.id;
  record.severity = rule.severity;
  if (!tail.empty() && tail.back() == '\n') tail.remove_suffix(1);
  record.message.reserve(head.size() + middle.size() + tail.size());
  record.message.append(head).append(middle).append(tail);
  record.name = name;
  diagnostics.records->push_back(std::move(record));
}

}  // namespace

void report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'s'> message,
                  std::string_view name, Fault fault) {
  write_head(diagnostics, line);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message.before());
    sink_write(*out, name);
    sink_write(*out, message.after());
  }
  keep_record(diagnostics, line, message.before(), name, message.after(), name, fault);
}

void report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'d'> message,
                  int64_t number, Fault fault) {
  write_head(diagnostics, line);
  const std::string digits = std::to_string(number);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message.before());
    sink_write(*out, digits);
    sink_write(*out, message.after());
  }
  keep_record(diagnostics, line, message.before(), digits, message.after(), {}, fault);
}

void report_syntax_error(Diagnostics& diagnostics, int64_t line, std::string_view message,
                         std::string_view near, Fault fault, std::string_view shown_near) {
  write_head(diagnostics, line);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message);
    sink_write(*out, " (near ");
    sink_write(*out, near);
    sink_write(*out, ")\n");
  }
  if (!diagnostics.records) return;
  keep_record(diagnostics, line, message, " (near ", std::string(near) + ")", {}, fault);
  // A control character or a byte that is not UTF-8 shows as "<01>".
  std::string visible;
  if (shown_near.empty()) {
    visible = visible_text(near);
    if (visible != near) shown_near = visible;
  }
  if (!shown_near.empty()) {
    diagnostics.records->back().shown_message =
        std::string(message) + " (near " + std::string(shown_near) + ")";
  }
}

}  // namespace talint
