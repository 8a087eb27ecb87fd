#include "src/format/json.h"

#include <nlohmann/json.hpp>

#include "src/ground/rules.h"

namespace talint {

namespace {

using nlohmann::ordered_json;

ordered_json position_json(SourcePosition p) { return {{"line", p.line}, {"column", p.column}}; }

ordered_json range_json(const SourceRange& r) {
  return {{"start", position_json(r.begin)}, {"end", position_json(r.end)}};
}

ordered_json record_json(const DiagnosticRecord& record) {
  ordered_json notes = ordered_json::array();
  for (const DiagnosticNote& note : record.notes) {
    notes.push_back({{"message", note.text},
                     {"range", note.has_range ? range_json(note.range) : ordered_json()}});
  }
  return {
      {"rule", rule_name(record)},
      {"severity", severity_name(severity_of(record))},
      {"message", record.message},
      {"name", record.name.empty() ? ordered_json() : ordered_json(record.name)},
      {"range", range_json(record.range)},
      {"classic_line", record.classic_line},
      {"classic_message", record.classic_message},
      {"notes", std::move(notes)},
  };
}

}  // namespace

void write_json(std::span<const SourceResult> sources, TextSink& out) {
  ordered_json rules = ordered_json::array();
  for (const RuleInfo& rule : RULES) {
    rules.push_back(
        {{"id", rule.id}, {"severity", severity_name(rule.severity)}, {"summary", rule.summary}});
  }
  ordered_json list = ordered_json::array();
  for (const SourceResult& source : sources) {
    ordered_json records = ordered_json::array();
    for (const DiagnosticRecord& record : source.records) records.push_back(record_json(record));
    list.push_back({
        {"name", source.name},
        {"listing", source.listing ? ordered_json(*source.listing) : ordered_json()},
        {"checked", source.checked},
        {"problem", source.checked ? ordered_json() : ordered_json(source.problem)},
        {"diagnostics", std::move(records)},
    });
  }
  const ordered_json document = {
      {"tool", {{"name", "talint"}, {"version", TALINT_VERSION}}},
      {"rules", std::move(rules)},
      {"sources", std::move(list)},
  };
  // Names and file names may hold bytes that are not UTF-8; JSON text must
  // be, so such bytes become U+FFFD.
  sink_write(out, document.dump(2, ' ', false, ordered_json::error_handler_t::replace));
  sink_write(out, "\n");
}

}  // namespace talint
