/*
 * Writes the JSON document in pieces, so that a long run need not be held in memory. The parts
 * around the two nested arrays, sources and diagnostics, are built as ordered_json with a
 * placeholder and cut there, while the records between them are written directly as text.
 * begin_json comes first, then write_json_source once per source, then end_json; the writer's
 * source count is the state they share, and it decides between an opening bracket and a comma. The
 * depths passed along keep the pieces indented as one document.
 */
#include "src/format/json.h"

#include <nlohmann/json.hpp>

#include "src/format/json_stream.h"
#include "src/format/json_text.h"
#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

using nlohmann::ordered_json;

void position_text(JsonText& j, SourcePosition p) {
  j.begin_object();
  j.key("line");
  j.number(p.line);
  j.key("column");
  j.number(p.column);
  j.end_object();
}

void range_text(JsonText& j, const SourceRange& r) {
  j.begin_object();
  j.key("start");
  position_text(j, r.begin);
  j.key("end");
  position_text(j, r.end);
  j.end_object();
}

// A fix with an empty new_text is a deletion, and one whose range starts where it ends is an
// insertion; both are written like any other edit.
void fixes_text(JsonText& j, const DiagnosticRecord& record) {
  j.begin_array();
  for (const Fix& fix : record.fixes) {
    j.element();
    j.begin_object();
    j.key("title");
    j.string(fix.title);
    j.key("safe");
    j.boolean(fix.safe);
    j.key("edits");
    j.begin_array();
    for (const TextEdit& edit : fix.edits) {
      j.element();
      j.begin_object();
      j.key("range");
      range_text(j, edit.range);
      j.key("new_text");
      j.string(edit.new_text);
      j.end_object();
    }
    j.end_array();
    j.end_object();
  }
  j.end_array();
}

}  // namespace

// The keys are written in the order of these calls, so moving one changes the output's bytes.
void write_record_json(JsonText& j, const DiagnosticRecord& record) {
  j.begin_object();
  j.key("rule");
  j.string(rule_name(record));
  j.key("severity");
  j.string(severity_name(severity_of(record)));
  j.key("message");
  // Here a malformed UTF-8 sequence becomes U+FFFD, unlike in the name and classic message below,
  // where shown_string keeps such bytes apart as "<e9>" or "<e8>".
  j.string(record.message);
  j.key("name");
  if (record.name.empty()) {
    j.null();
  } else {
    j.shown_string(record.name);
  }
  j.key("range");
  range_text(j, record.range);
  j.key("classic_line");
  j.number(record.classic_line);
  j.key("classic_message");
  j.shown_string(classic_message_of(record));
  j.key("notes");
  j.begin_array();
  for (const DiagnosticNote& note : record.notes) {
    j.element();
    j.begin_object();
    j.key("message");
    j.string(note.text);
    j.key("range");
    if (note.has_range) {
      range_text(j, note.range);
    } else {
      j.null();
    }
    j.end_object();
  }
  j.end_array();
  j.key("fixes");
  fixes_text(j, record);
  j.end_object();
}

namespace {

// A source with the placeholder where its diagnostics go.
ordered_json source_skeleton(const SourceResult& source) {
  // The split takes the first match of the placeholder. It begins with a control byte, which
  // escaping turns into "<01>" in the name, listing and problem, so none of these can be mistaken
  // for it. ordered_json keeps the members in this order; sorted keys would move members across
  // the cut.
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

// Records therefore stand 4 deep and are indented by 8 spaces.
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
  // A null pointer leaves the member out, while statistics with no diagnostics give an empty
  // array. Added after "sources", the member falls in the tail, which is why the head can be
  // written before the counts are known.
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

// A source's diagnostics too are written one by one, each as text.
void write_json_source(JsonWriter& writer, const SourceResult& source) {
  // The stream is rebuilt for each source, and the count tells it whether the array is already
  // open.
  JsonArrayStream sources{writer.out, kSourcesDepth, writer.sources > 0};
  next_json_element(sources);
  const JsonSplit split = split_at_placeholder(source_skeleton(source));
  write_indented(*writer.out, split.head, kSourcesDepth + 1);
  // This array starts afresh in each source; without records, end_json_array writes "[]".
  JsonArrayStream diagnostics{writer.out, kDiagnosticsDepth, false};
  std::string buffer;
  for (const DiagnosticRecord& record : source.records) {
    next_json_element(diagnostics);
    JsonText j(buffer, kDiagnosticsDepth + 1);
    write_record_json(j, record);
    sink_write(*writer.out, j.text());
  }
  end_json_array(diagnostics);
  write_indented(*writer.out, split.tail, kSourcesDepth + 1);
  ++writer.sources;
}

void end_json(JsonWriter& writer, const RuleStatistics* statistics) {
  JsonArrayStream sources{writer.out, kSourcesDepth, writer.sources > 0};
  end_json_array(sources);
  // The skeleton is built a second time, now with the statistics, and only its tail is used, since
  // begin_json has already written the head.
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
