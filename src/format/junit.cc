/*
 * Builds the XML in two passes over the sources: the first only counts, because the opening tags
 * carry the totals and come before the testcases, and the second writes the elements. Both passes
 * ask is_failure, so a change to it moves the totals and the elements together. diagnostic_text
 * returns raw text, and xml_text must be applied to it exactly once, when it is put into the
 * document.
 */
#include "src/format/junit.h"

#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

// "FILE:LINE:COL: SEVERITY: MESSAGE [RULE]" and its notes, as gnu shows it.
std::string diagnostic_text(const std::string& file, const DiagnosticRecord& record) {
  const auto locus = [&](SourcePosition p) {
    return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": ";
  };
  std::string text = locus(record.range.begin) + std::string(severity_name(severity_of(record))) +
                     ": " + record.message + " [" + std::string(rule_name(record)) + "]";
  // A note without a range borrows the record's start, so it still has a position. The line end
  // goes before each note, so the text ends without one.
  for (const DiagnosticNote& note : record.notes) {
    text +=
        "\n" + locus(note.has_range ? note.range.begin : record.range.begin) + "note: " + note.text;
  }
  return text;
}

bool is_failure(const DiagnosticRecord& record, bool warnings_fail) {
  return warnings_fail || severity_of(record) == Severity::error;
}

}  // namespace

std::string xml_text(std::string_view raw) {
  // Line ends stay: a failure's notes and the warnings are lines.
  std::string shown;
  for (std::size_t start = 0;;) {
    const std::size_t end = raw.find('\n', start);
    // For the last piece end is npos, and substr cuts the huge count to what is left. After a
    // final line end start equals the size, which substr allows, giving an empty piece.
    shown += escape_controls_and_invalid(raw.substr(start, end - start));
    if (end == std::string_view::npos) break;
    shown += '\n';
    start = end + 1;
  }
  std::string out;
  // This must follow the step above, whose output holds markup itself: byte 0x1b becomes "<1b>"
  // and then "&lt;1b&gt;".
  for (char c : shown) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void write_junit(std::span<const SourceResult> sources, bool warnings_fail, TextSink& out) {
  // Failures are counted per record, not per testcase, so they can exceed the tests: two sources
  // with three errors each give 2 tests and 6 failures.
  std::size_t failures = 0, errors = 0;
  for (const SourceResult& source : sources) {
    if (!source.checked) {
      ++errors;
      continue;
    }
    for (const DiagnosticRecord& record : source.records) {
      if (is_failure(record, warnings_fail)) ++failures;
    }
  }
  const std::string counts = " tests=\"" + std::to_string(sources.size()) + "\" failures=\"" +
                             std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                             "\"";
  sink_write(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  sink_write(out, "<testsuites name=\"talint\"" + counts + ">\n");
  sink_write(out, "  <testsuite name=\"talint\"" + counts + " skipped=\"0\">\n");
  for (const SourceResult& source : sources) {
    const std::string name = xml_text(source.name);
    sink_write(out,
               "    <testcase name=\"" + name + "\" classname=\"talint\" file=\"" + name + "\">\n");
    if (!source.checked) {
      sink_write(out, "      <error message=\"" + xml_text(source.problem) +
                          "\" type=\"not-checked\"/>\n");
    }
    // Warnings that do not fail are held until the source's failures are written, so that they
    // share one element after them.
    std::string system_out;
    for (const DiagnosticRecord& record : source.records) {
      const std::string text = diagnostic_text(source.name, record);
      if (!is_failure(record, warnings_fail)) {
        system_out += text + "\n";
        continue;
      }
      sink_write(out, "      <failure message=\"" + xml_text(record.message) + "\" type=\"" +
                          std::string(rule_name(record)) + "\">" + xml_text(text) + "</failure>\n");
    }
    if (!system_out.empty()) {
      sink_write(out, "      <system-out>" + xml_text(system_out) + "</system-out>\n");
    }
    sink_write(out, "    </testcase>\n");
  }
  sink_write(out, "  </testsuite>\n</testsuites>\n");
}

}  // namespace talint
