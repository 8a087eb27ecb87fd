/*
 * Prints the rule table in three forms: an aligned table, a json document, and the long
 * explanation of a single rule. Both lists walk RULES in table order, while the explanation takes
 * its one rule from the caller. There, messages and examples keep their own line breaks behind an
 * indent, whereas prose is refilled word by word to a fixed width, and the order of the calls is
 * the order of the text.
 */
#include "src/format/rule_docs.h"

#include <nlohmann/json.hpp>
#include <string>

namespace talint {

namespace {

constexpr std::size_t kIndent = 4;
// The width counts the indent too, so 72 characters are left for words.
constexpr std::size_t kWidth = 76;

// Each line of `text` after `indent` blanks; an empty line stays empty.
void write_indented(std::string_view text, TextSink& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) sink_write(out, std::string(kIndent, ' '));
    sink_write(out, line);
    sink_write(out, "\n");
    // The last line may lack its line end and still gets one above. Leaving now matters: npos + 1
    // is 0, so the loop would remove nothing and never finish.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void write_section(std::string_view heading, std::string_view text, TextSink& out) {
  sink_write(out, "\n");
  sink_write(out, heading);
  sink_write(out, ":\n");
  write_wrapped(text, kIndent, kWidth, out);
}

}  // namespace

void write_wrapped(std::string_view text, std::size_t indent, std::size_t width, TextSink& out) {
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    sink_write(out, std::string(indent, ' '));
    sink_write(out, line);
    sink_write(out, "\n");
    line.clear();
  };
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // Blanks in a row give empty words, which are dropped, so a run of them shrinks to one.
    if (!word.empty()) {
      // The 1 is the blank that joins the word. With indent 4 and width 76, a line of 70
      // characters takes a word of 1 (4 + 70 + 1 + 1 = 76), but a word of 2 starts a new line.
      if (!line.empty() && indent + line.size() + 1 + word.size() > width) flush();
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  flush();
}

void write_rule_list(TextSink& out) {
  constexpr int kIdWidth = 20;
  sink_printf(out, "%-*s%-10s%s\n", kIdWidth, "RULE", "SEVERITY", "SUMMARY");
  for (const RuleInfo& rule : RULES) {
    // The %s conversion needs a terminating null, which a string_view does not promise, hence the
    // copies.
    const std::string id(rule.id), severity(severity_name(rule.severity)), summary(rule.summary);
    sink_printf(out, "%-*s%-10s%s\n", kIdWidth, id.c_str(), severity.c_str(), summary.c_str());
  }
}

void write_rule_list_json(TextSink& out) {
  using nlohmann::ordered_json;
  ordered_json rules = ordered_json::array();
  for (const RuleInfo& rule : RULES) {
    ordered_json messages = ordered_json::array();
    // A line end closes a message, so "a\nb\n" gives "a" and "b" with no empty third.
    for (std::string_view rest = rule.messages; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      messages.push_back(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    rules.push_back({{"id", rule.id},
                     {"severity", severity_name(rule.severity)},
                     {"summary", rule.summary},
                     {"description", rule.description},
                     {"why", rule.why},
                     {"help", rule.help},
                     {"messages", std::move(messages)}});
  }
  const ordered_json document = {{"tool", {{"name", "talint"}, {"version", TALINT_VERSION}}},
                                 {"rules", std::move(rules)}};
  sink_write(out, document.dump(2));
  sink_write(out, "\n");
}

void write_explanation(const RuleInfo& rule, TextSink& out) {
  sink_write(out, rule.id);
  sink_write(out, " (");
  sink_write(out, severity_name(rule.severity));
  sink_write(out, "): ");
  sink_write(out, rule.summary);
  sink_write(out, "\n\nThe classic output says:\n");
  write_indented(rule.messages, out);
  write_section("What it finds", rule.description, out);
  write_section("Why it matters", rule.why, out);
  write_section("How to mend it", rule.help, out);
  for (const RuleExample& example : rule.examples) {
    sink_write(out, "\nFor example, prog.src:\n");
    write_indented(example.source, out);
    sink_write(out, "talint prints, after its banner:\n");
    write_indented(example.output, out);
    sink_write(out, example.fix);
    sink_write(out, "\n");
    write_indented(example.mended, out);
  }
}

}  // namespace talint
