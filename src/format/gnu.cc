#include "src/format/gnu.h"

#include <array>
#include <charconv>
#include <string>

#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

// "FILE:" once for a source, then "LINE:COLUMN: " for each place.
void write_locus(std::string& out, const std::string& file_colon, SourcePosition p) {
  out += file_colon;
  char text[48];
  char* at = std::to_chars(text, text + 20, p.line).ptr;
  *at++ = ':';
  at = std::to_chars(at, at + 20, p.column).ptr;
  *at++ = ':';
  *at++ = ' ';
  out.append(text, static_cast<std::size_t>(at - text));
}

// What follows the message of each rule's diagnostics: " [RULE]" and the
// line end; before it, "error: " or "warning: ". Made once.
struct RuleTexts {
  std::array<std::string, kRuleCount> kind, tail;
};

const RuleTexts& rule_texts() {
  static const RuleTexts texts = [] {
    RuleTexts t;
    for (int i = 0; i < kRuleCount; ++i) {
      t.kind[i] = std::string(severity_name(RULES[i].severity)) + ": ";
      t.tail[i] = " [" + std::string(RULES[i].id) + "]\n";
    }
    return t;
  }();
  return texts;
}

}  // namespace

void write_gnu(const SourceResult& source, TextSink& sink) {
  // Every byte but the controls, so that an editor finds the file.
  const std::string file_colon = escape_controls(source.name) + ":";
  const RuleTexts& texts = rule_texts();
  std::string out;
  for (const DiagnosticRecord& record : source.records) {
    out.clear();
    const auto rule = static_cast<std::size_t>(record.rule);
    write_locus(out, file_colon, record.range.begin);
    out += texts.kind[rule];
    out += record.message;
    out += texts.tail[rule];
    for (const DiagnosticNote& note : record.notes) {
      // A hint without a place of its own stands where its diagnostic does.
      write_locus(out, file_colon, note.has_range ? note.range.begin : record.range.begin);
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
