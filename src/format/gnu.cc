#include "src/format/gnu.h"

#include <charconv>

#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

void append_number(std::string& out, int64_t n) {
  char digits[24];
  out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + 24, n).ptr - digits));
}

void write_locus(std::string& out, const std::string& file, SourcePosition p) {
  out += file;
  out += ':';
  append_number(out, p.line);
  out += ':';
  append_number(out, p.column);
  out += ": ";
}

}  // namespace

void write_gnu(const SourceResult& source, TextSink& sink) {
  // Every byte but the controls, so that an editor finds the file.
  const std::string file = escape_controls(source.name);
  std::string out;
  for (const DiagnosticRecord& record : source.records) {
    out.clear();
    write_locus(out, file, record.range.begin);
    out += severity_name(severity_of(record));
    out += ": ";
    out += record.message;
    out += " [";
    out += rule_name(record);
    out += "]\n";
    for (const DiagnosticNote& note : record.notes) {
      // A hint without a place of its own stands where its diagnostic does.
      write_locus(out, file, note.has_range ? note.range.begin : record.range.begin);
      out += "note: ";
      out += note.text;
      out += '\n';
    }
    sink_write(sink, out);
  }
}

void write_gnu(std::span<const SourceResult> sources, TextSink& out) {
  for (const SourceResult& source : sources) write_gnu(source, out);
}

}  // namespace talint
