/*
 * Writes the log as a stream: the head, the results of each source in turn, then the tail with the
 * invocation. Head and tail come from one json skeleton cut at a placeholder, while the results
 * between them are written as text through a JsonText. The SarifWriter carries the count of
 * results and the failed sources from call to call, so begin_sarif comes first, end_sarif last,
 * and the sources between them. Regions are computed from the line and character indexes of the
 * source at hand.
 */
#include "src/format/sarif.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "src/format/json_stream.h"
#include "src/format/json_text.h"
#include "src/format/source_lines.h"
#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

using nlohmann::ordered_json;

constexpr std::string_view kSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

std::string_view level_of(Severity severity) {
  return severity == Severity::error ? "error" : "warning";
}

ordered_json text_json(std::string_view text) { return {{"text", text}}; }

// What the locations in one source share. It holds references only, so the indexes and the uri
// must outlive it; write_sarif_source keeps them alive for its whole loop.
struct Place {
  const SourceLines& lines;
  const CharacterIndex& characters;
  const std::string& uri;
};

void text_text(JsonText& j, std::string_view text) {
  j.begin_object();
  j.key("text");
  j.string(text);
  j.end_object();
}

void region_text(JsonText& j, const Place& place, const SourceRange& r) {
  j.begin_object();
  j.key("startLine");
  j.number(r.begin.line);
  j.key("startColumn");
  // Both ends are converted from byte columns, so a two-byte character earlier in the line counts
  // once: byte column 12 then becomes 11.
  j.number(character_column(place.lines, place.characters, r.begin));
  j.key("endLine");
  j.number(r.end.line);
  j.key("endColumn");
  j.number(character_column(place.lines, place.characters, r.end));
  j.end_object();
}

void artifact_location_text(JsonText& j, const Place& place) {
  j.key("artifactLocation");
  j.begin_object();
  j.key("uri");
  j.string(place.uri);
  j.end_object();
}

void physical_location_text(JsonText& j, const Place& place, const SourceRange& r) {
  j.begin_object();
  artifact_location_text(j, place);
  j.key("region");
  region_text(j, place, r);
  j.end_object();
}

// Each fix as one change of the source; an insertion deletes an empty region.
void fixes_text(JsonText& j, const Place& place, const DiagnosticRecord& record) {
  j.begin_array();
  for (const Fix& fix : record.fixes) {
    j.element();
    j.begin_object();
    j.key("description");
    text_text(j, fix.title);
    j.key("artifactChanges");
    // All edits of a fix go into one change, since they all touch the source in `place`.
    j.begin_array();
    j.element();
    j.begin_object();
    artifact_location_text(j, place);
    j.key("replacements");
    j.begin_array();
    for (const TextEdit& edit : fix.edits) {
      j.element();
      j.begin_object();
      j.key("deletedRegion");
      region_text(j, place, edit.range);
      j.key("insertedContent");
      text_text(j, edit.new_text);
      j.end_object();
    }
    j.end_array();
    j.end_object();
    j.end_array();
    j.key("properties");
    j.begin_object();
    j.key("safe");
    j.boolean(fix.safe);
    j.end_object();
    j.end_object();
  }
  j.end_array();
}

void result_text(JsonText& j, const Place& place, const DiagnosticRecord& record) {
  j.begin_object();
  j.key("ruleId");
  j.string(rule_name(record));
  j.key("level");
  j.string(level_of(severity_of(record)));
  j.key("message");
  text_text(j, record.message);
  j.key("locations");
  j.begin_array();
  j.element();
  j.begin_object();
  j.key("physicalLocation");
  physical_location_text(j, place, record.range);
  j.end_object();
  j.end_array();
  j.key("ruleIndex");
  // The rule's enum value serves as its index in the driver's rules, which driver_json lists in
  // the order of RULES. The two orders must stay the same, or results would point at the wrong
  // rule.
  j.number(static_cast<int>(record.rule));
  if (!record.notes.empty()) {
    j.key("relatedLocations");
    j.begin_array();
    // Ids start again at 0 for each result, so they tell notes apart only within it.
    int64_t id = 0;
    for (const DiagnosticNote& note : record.notes) {
      j.element();
      j.begin_object();
      j.key("id");
      j.number(id++);
      j.key("message");
      text_text(j, note.text);
      if (note.has_range) {
        j.key("physicalLocation");
        physical_location_text(j, place, note.range);
      }
      j.end_object();
    }
    j.end_array();
  }
  if (!record.fixes.empty()) {
    j.key("fixes");
    fixes_text(j, place, record);
  }
  j.end_object();
}

ordered_json driver_json() {
  ordered_json rules = ordered_json::array();
  for (const RuleInfo& rule : RULES) {
    rules.push_back({
        {"id", rule.id},
        {"shortDescription", text_json(rule.summary)},
        {"fullDescription", text_json(rule.description)},
        {"help", text_json(rule.help)},
        {"defaultConfiguration", {{"level", level_of(rule.severity)}}},
    });
  }
  return {{"name", "talint"}, {"version", TALINT_VERSION}, {"rules", std::move(rules)}};
}

}  // namespace

std::string relative_uri(std::string_view source_name,
                         const std::filesystem::path& current_folder) {
  std::filesystem::path path(source_name);
  if (path.is_absolute()) path = path.lexically_relative(current_folder);
  std::string relative = path.lexically_normal().generic_string();
  // lexically_relative gives an empty path when it finds no way from one to the other, as with
  // different roots, and normalising leaves that empty. The name as given is used then.
  if (relative.empty()) relative = std::string(source_name);
  while (relative.starts_with("./")) relative.erase(0, 2);
  std::string uri;
  // The bytes are taken as unsigned: isalnum is undefined for negative values other than EOF, and
  // the shift below must give 0 to 15 to index kHex.
  for (unsigned char c : relative) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      // The high four bits come first, then the low four: byte 0xC3 gives "%C3".
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

namespace {

// The log with the placeholder where the results go. The invocation, which
// tells the sources that could not be checked, follows the results, so that
// they are written as each source is checked.
ordered_json skeleton(const std::vector<SarifWriter::Failure>& failed) {
  ordered_json failures = ordered_json::array();
  for (const SarifWriter::Failure& failure : failed) {
    failures.push_back({
        {"level", "error"},
        {"message", text_json(escape_controls_and_invalid(failure.problem))},
        {"locations", ordered_json::array({{{"physicalLocation",
                                             {{"artifactLocation", {{"uri", failure.uri}}}}}}})},
    });
  }
  // Success is read from the list here, before the next line moves the list away.
  ordered_json invocation = {{"executionSuccessful", failures.empty()}};
  if (!failures.empty()) invocation["toolExecutionNotifications"] = std::move(failures);
  return {
      {"$schema", kSchema},
      {"version", "2.1.0"},
      {"runs", ordered_json::array({{
                   {"tool", {{"driver", driver_json()}}},
                   {"columnKind", "unicodeCodePoints"},
                   {"results", kJsonPlaceholder},
                   {"invocations", ordered_json::array({std::move(invocation)})},
               }})},
  };
}

constexpr int kResultsDepth = 3;  // the log, its runs, the run, its results

}  // namespace

void begin_sarif(SarifWriter& writer) {
  // No failure is known yet, which does not matter: the invocation lies behind the placeholder,
  // and only the part before it is written.
  sink_write(*writer.out, split_at_placeholder(skeleton({})).head);
}

void write_sarif_source(SarifWriter& writer, const SourceResult& source) {
  const std::string uri = relative_uri(source.name, writer.current_folder);
  if (!source.checked) {
    // Nothing is written for this source now; end_sarif reports it in the tail.
    writer.failures.push_back({uri, source.problem});
    return;
  }
  if (source.records.empty()) return;
  // Takes the line index that came with the source, or builds one here. `all` has to be a named
  // variable, because `lines` may refer to it until the loop is done.
  const SourceLines all = source.lines ? SourceLines{} : index_lines(source.text);
  const SourceLines& lines = source.lines ? *source.lines : all;
  const CharacterIndex characters = index_characters(text_of(lines));
  const Place place{lines, characters, uri};
  // The results of all sources form one array, though each call makes its own stream. The last
  // field tells the stream whether an earlier source has already written elements.
  JsonArrayStream results{writer.out, kResultsDepth, writer.results > 0};
  std::string buffer;
  for (const DiagnosticRecord& record : source.records) {
    next_json_element(results);
    JsonText j(buffer, kResultsDepth + 1);
    result_text(j, place, record);
    sink_write(*writer.out, j.text());
  }
  writer.results += source.records.size();
}

void end_sarif(SarifWriter& writer) {
  JsonArrayStream results{writer.out, kResultsDepth, writer.results > 0};
  end_json_array(results);
  // The skeleton is built a second time, now with the failures, and only its tail is used. Its
  // keys must stand in the same order as in begin_sarif's, with the invocations after the results,
  // or the two halves would not make one document.
  sink_write(*writer.out, split_at_placeholder(skeleton(writer.failures)).tail);
  sink_write(*writer.out, "\n");
}

void write_sarif(std::span<const SourceResult> sources, const std::filesystem::path& current_folder,
                 TextSink& out) {
  SarifWriter writer;
  writer.out = &out;
  writer.current_folder = current_folder;
  begin_sarif(writer);
  for (const SourceResult& source : sources) write_sarif_source(writer, source);
  end_sarif(writer);
}

}  // namespace talint
