/*
 * Writes one source's result as GitHub workflow commands: a line for each diagnostic record, or a
 * single error line when the source was not checked. Source names and messages pass through two
 * escapes in a fixed order, first control characters and invalid bytes, then the percent escapes
 * of a property or of the data. A checked source without records writes nothing.
 */
#include "src/format/github.h"

#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

// Escaping '%' as well keeps a literal "%0A" from being read as a line end: it becomes "%250A". As
// a property "a,b:c" becomes "a%2Cb%3Ac", since ',' and ':' delimit there; as data it stays
// unchanged.
std::string escaped(std::string_view text, bool property) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case ':':
        out += property ? "%3A" : ":";
        break;
      case ',':
        out += property ? "%2C" : ",";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string github_data(std::string_view text) { return escaped(text, false); }
std::string github_property(std::string_view text) { return escaped(text, true); }

void write_github(const SourceResult& source, TextSink& sink) {
  const std::string file = github_property(escape_controls_and_invalid(source.name));
  if (!source.checked) {
    sink_write(sink, "::error file=" + file + ",title=talint::" +
                         github_data(escape_controls_and_invalid(source.problem)) + "\n");
    return;
  }
  std::string out;
  for (const DiagnosticRecord& record : source.records) {
    const SourceRange& r = record.range;
    out = "::";
    out += severity_name(severity_of(record));
    out += " file=" + file + ",line=" + std::to_string(r.begin.line) +
           ",col=" + std::to_string(r.begin.column) + ",endLine=" + std::to_string(r.end.line) +
           ",endColumn=" + std::to_string(r.end.column) +
           ",title=" + github_property(rule_name(record)) + "::";
    // Lines of the message only between the notes: a line end from outside
    // shows as "<0a>".
    std::string message = escape_controls_and_invalid(record.message);
    for (const DiagnosticNote& note : record.notes) {
      // Added after the control escape, so that only github_data turns it into "%0A": message "x"
      // with note "y" at 3:5 gives "x%0A3:5: note: y", still one output line.
      message += "\n";
      if (note.has_range) {
        message += std::to_string(note.range.begin.line) + ":" +
                   std::to_string(note.range.begin.column) + ": ";
      }
      message += "note: " + escape_controls_and_invalid(note.text);
    }
    out += github_data(message);
    out += '\n';
    sink_write(sink, out);
  }
}

}  // namespace talint
