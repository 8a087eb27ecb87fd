/*
 * Turns each finding into a classic text line, a structured record, or both. The report functions
 * share one path: reported filters and counts by rule, write_head counts the error and starts the
 * line, the message follows, and keep_record stores the same finding for the other outputs. The
 * sink and the record list are each optional, and the counts rise without either. A result of
 * kNoRecord means that no record was kept, not that nothing was reported.
 */
#include "src/ground/diagnostics.h"

#include <cinttypes>
#include <string>

#include "src/ground/escaped_text.h"

namespace talint {

namespace {

// False when the rule is not reported; else counts the diagnostic by its rule.
bool reported(Diagnostics& diagnostics, RuleId rule) {
  // Callers return at once on false, so a rule that is off changes neither rule_counts nor
  // error_count. Call this once per diagnostic, as each call that passes counts.
  if ((diagnostics.reported & rule_bit(rule)) == 0) return false;
  ++diagnostics.rule_counts[static_cast<std::size_t>(rule)];
  return true;
}

void write_head(Diagnostics& diagnostics, int64_t line) {
  // Counted before the sink is checked, so a run without classic output has the same total.
  ++diagnostics.error_count;
  if (!diagnostics.out) return;
  TextSink& out = *diagnostics.out;
  sink_write(out, "Error ");
  sink_write(out, diagnostics.source_name);
  sink_printf(out, " %" PRId64 " : ", line);
}

// `head`, `middle` and `tail` as one text, without the tail's line end.
std::string joined(std::string_view head, std::string_view middle, std::string_view tail) {
  // The classic line needs the tail's newline, a record does not: a tail of ")\n" becomes ")".
  // Only one newline is taken off.
  if (!tail.empty() && tail.back() == '\n') tail.remove_suffix(1);
  std::string text;
  text.reserve(head.size() + middle.size() + tail.size());
  text.append(head).append(middle).append(tail);
  return text;
}

// Keeps the record of a diagnostic; its index.
int32_t keep_record(Diagnostics& diagnostics, int64_t line, std::string message,
                    std::string classic_message, std::string_view name, Fault& fault) {
  DiagnosticRecord& record = diagnostics.records->emplace_back();
  record.rule = fault.rule;
  record.range = fault.range;
  record.classic_line = line;
  // Compare before `message` is moved from below. An empty classic text stands for "same as the
  // message", which is how classic_message_of reads it.
  if (classic_message != message) record.classic_message = std::move(classic_message);
  record.message = std::move(message);
  record.name = name;
  // The caller's fault gives up its notes and fixes here, so it must not be used for another
  // record.
  record.notes = std::move(fault.notes);
  record.fixes = std::move(fault.fixes);
  return static_cast<int32_t>(diagnostics.records->size() - 1);
}

int32_t keep_record(Diagnostics& diagnostics, int64_t line, std::string_view head,
                    std::string_view middle, std::string_view tail, std::string_view name,
                    Fault& fault) {
  // Checked before the texts are joined, so no strings are built when records are not wanted.
  if (!diagnostics.records) return kNoRecord;
  // The classic line calls a parameter a local variable; the other outputs
  // name what the rule is about.
  if (fault.rule == RuleId::unused_parameter) {
    // Only the head is replaced; the tail still comes from the rule's format and has to close the
    // parenthesis opened here.
    return keep_record(diagnostics, line, joined("Parameter never used. (", middle, tail),
                       joined(head, middle, tail), name, fault);
  }
  return keep_record(diagnostics, line, joined(head, middle, tail), {}, name, fault);
}

}  // namespace

int32_t report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'s'> message,
                     std::string_view name, Fault fault) {
  if (!reported(diagnostics, fault.rule)) return kNoRecord;
  write_head(diagnostics, line);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message.before());
    sink_write(*out, name);
    sink_write(*out, message.after());
  }
  // The name goes in twice: as the middle of the text and as the name the record concerns.
  return keep_record(diagnostics, line, message.before(), name, message.after(), name, fault);
}

int32_t report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'d'> message,
                     int64_t number, Fault fault) {
  if (!reported(diagnostics, fault.rule)) return kNoRecord;
  write_head(diagnostics, line);
  // Held in a variable because the sink and keep_record both take views of it. The record itself
  // gets no name, only the number within its text.
  const std::string digits = std::to_string(number);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message.before());
    sink_write(*out, digits);
    sink_write(*out, message.after());
  }
  return keep_record(diagnostics, line, message.before(), digits, message.after(), {}, fault);
}

int32_t report_syntax_error(Diagnostics& diagnostics, int64_t line, std::string_view message,
                            std::string_view near, Fault fault, std::string_view shown_near,
                            std::string_view shown_message) {
  if (!reported(diagnostics, fault.rule)) return kNoRecord;
  write_head(diagnostics, line);
  if (TextSink* out = diagnostics.out) {
    sink_write(*out, message);
    sink_write(*out, " (near ");
    sink_write(*out, near);
    sink_write(*out, ")\n");
  }
  // The classic line is already written and counted by now; without a record list only the index
  // is missing.
  if (!diagnostics.records) return kNoRecord;
  const auto text_near = [&](std::string_view token) {
    return std::string(message).append(" (near ").append(token).append(")");
  };
  // The classic text keeps the token as it came. The shown one prefers a whole shown_message, then
  // shown_near in place of the token, then the token escaped; if both texts come out equal,
  // keep_record stores just one.
  std::string classic = text_near(near);
  // Outside the classic lines the token shows no control byte and stays UTF-8.
  std::string shown =
      !shown_message.empty()
          ? std::string(shown_message)
          : text_near(shown_near.empty() ? escape_controls_and_invalid(near) : shown_near);
  return keep_record(diagnostics, line, std::move(shown), std::move(classic), {}, fault);
}

}  // namespace talint
