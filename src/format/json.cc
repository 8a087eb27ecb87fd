#include "src/format/json.h"

#include <nlohmann/json.hpp>

#include "src/format/json_stream.h"
#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

using nlohmann::ordered_json;

ordered_json position_json(SourcePosition p) { return {{"line", p.line}, {"column", p.column}}; }

ordered_json range_json(const SourceRange& r) {
  return {{"start", position_json(r.begin)}, {"end", position_json(r.end)}};
}

ordered_json fixes_json(const DiagnosticRecord& record) {
  ordered_json fixes = ordered_json::array();
  for (const Fix& fix : record.fixes) {
    ordered_json edits = ordered_json::array();
    for (const TextEdit& edit : fix.edits) {
      edits.push_back({{"range", range_json(edit.range)}, {"new_text", edit.new_text}});
    }
    fixes.push_back({{"title", fix.title}, {"safe", fix.safe}, {"edits", std::move(edits)}});
  }
  return fixes;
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
      {"name", record.name.empty() ? ordered_json()
                                   : ordered_json(escape_controls_and_invalid(record.name))},
      {"range", range_json(record.range)},
      {"classic_line", record.classic_line},
      {"classic_message", escape_controls_and_invalid(record.classic_message)},
      {"notes", std::move(notes)},
      {"fixes", fixes_json(record)},
  };
}

// A source with the placeholder where its diagnostics go.
ordered_json source_skeleton(const SourceResult& source) {
  return {
      {"name", escape_controls_and_invalid(source.name)},
      {"listing", source.listing ? ordered_json(escape_controls_and_invalid(*source.listing))
                                 : ordered_json()},
      {"checked", source.checked},
      {"problem",
       source.checked ? ordered_json() : ordered_json(escape_controls_and_invalid(source.problem))},
      {"diagnostics", kJsonPlaceholder},
  };
}

constexpr int kSourcesDepth = 1;      // the document, its sources
constexpr int kDiagnosticsDepth = 3;  // and a source, its diagnostics

// The document with the placeholder where its sources go.
ordered_json skeleton(const RuleStatistics* statistics) {
  ordered_json rules = ordered_json::array();
  for (const RuleInfo& rule : RULES) {
    rules.push_back(
        {{"id", rule.id}, {"severity", severity_name(rule.severity)}, {"summary", rule.summary}});
  }
  ordered_json document = {
      {"tool", {{"name", "talint"}, {"version", TALINT_VERSION}}},
      {"rules", std::move(rules)},
      {"sources", kJsonPlaceholder},
  };
  if (statistics) {
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < kRuleCount; ++i) {
      if (statistics->diagnostics[i] == 0) continue;
      rows.push_back({{"rule", RULES[i].id},
                      {"count", statistics->diagnostics[i]},
                      {"sources", statistics->sources[i]}});
    }
    document["statistics"] = std::move(rows);
  }
  return document;
}

}  // namespace

// File names and token texts show their control bytes and the bytes that are
// not UTF-8 as "<1b>", which keeps names apart and terminals safe; the
// replacement by U+FFFD only guards what is left.
void begin_json(JsonWriter& writer) {
  sink_write(*writer.out, split_at_placeholder(skeleton(nullptr)).head);
}

// A source's diagnostics too are written one by one: only the record at hand
// is made into JSON.
void write_json_source(JsonWriter& writer, const SourceResult& source) {
  JsonArrayStream sources{writer.out, kSourcesDepth, writer.sources > 0};
  next_json_element(sources);
  const JsonSplit split = split_at_placeholder(source_skeleton(source));
  write_indented(*writer.out, split.head, kSourcesDepth + 1);
  JsonArrayStream diagnostics{writer.out, kDiagnosticsDepth, false};
  for (const DiagnosticRecord& record : source.records) {
    add_json_element(diagnostics, record_json(record));
  }
  end_json_array(diagnostics);
  write_indented(*writer.out, split.tail, kSourcesDepth + 1);
  ++writer.sources;
}

void end_json(JsonWriter& writer, const RuleStatistics* statistics) {
  JsonArrayStream sources{writer.out, kSourcesDepth, writer.sources > 0};
  end_json_array(sources);
  sink_write(*writer.out, split_at_placeholder(skeleton(statistics)).tail);
  sink_write(*writer.out, "\n");
}

void write_json(std::span<const SourceResult> sources, TextSink& out,
                const RuleStatistics* statistics) {
  JsonWriter writer{&out};
  begin_json(writer);
  for (const SourceResult& source : sources) write_json_source(writer, source);
  end_json(writer, statistics);
}

}  // namespace talint
