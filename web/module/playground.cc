// The playground's WebAssembly module: one in-memory check of a source and
// its outputs, rendered by the same code as the command line's. The page
// writes the name and the source into the input buffer, calls talint_check,
// and reads each output asked for.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/check/check.h"
#include "src/check/fix_source.h"
#include "src/format/gnu.h"
#include "src/format/json.h"
#include "src/format/pretty.h"
#include "src/format/source_result.h"
#include "src/ground/rules.h"
#include "src/ground/text_sink.h"
#include "src/scanner/keywords.h"
#include "src/scanner/library_names.h"

namespace talint {

namespace {

// What talint_check can render, as bits of its `outputs` and indices of
// talint_output.
enum Output : uint32_t {
  editor,      // the records, compact, for the editor
  json,        // `talint --format=json --stdin-name=NAME -`
  pretty,      // `--format=pretty --color=never`
  gnu,         // `--format=gnu`
  classic,     // `talint --stdin-name=NAME -`: banner, lines, summary
  listing,     // the listing, as `--listing=FILE` writes it
  vocabulary,  // the keywords and library names, for the highlighter
  fixed,       // the source with its safe fixes applied, as `talint --fix` leaves it
  output_count,
};

// The module's one piece of state: the input the page writes and the outputs
// it reads. Each check replaces both.
struct Playground {
  std::string input;
  std::string outputs[output_count];
};

Playground& playground() {
  static Playground p;
  return p;
}

using nlohmann::ordered_json;

ordered_json range_array(const SourceRange& r) {
  return {r.begin.line, r.begin.column, r.end.line, r.end.column};
}

// The records as the editor reads them, with their notes and fixes: ranges
// as [line, column, end line, end column] in bytes, as every output counts
// them.
std::string editor_answer(const std::vector<DiagnosticRecord>& records, int64_t error_count) {
  ordered_json list = ordered_json::array();
  for (const DiagnosticRecord& record : records) {
    ordered_json notes = ordered_json::array();
    for (const DiagnosticNote& note : record.notes) {
      notes.push_back(
          {{"message", note.text}, {"range", note.has_range ? range_array(note.range) : nullptr}});
    }
    ordered_json fixes = ordered_json::array();
    for (const Fix& fix : record.fixes) {
      ordered_json edits = ordered_json::array();
      for (const TextEdit& edit : fix.edits) {
        edits.push_back({{"range", range_array(edit.range)}, {"new_text", edit.new_text}});
      }
      fixes.push_back({{"title", fix.title}, {"safe", fix.safe}, {"edits", std::move(edits)}});
    }
    list.push_back({{"rule", rule_name(record)},
                    {"severity", severity_name(severity_of(record))},
                    {"message", record.message},
                    {"range", range_array(record.range)},
                    {"notes", std::move(notes)},
                    {"fixes", std::move(fixes)}});
  }
  const ordered_json answer = {{"errors", error_count}, {"diagnostics", std::move(list)}};
  return answer.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string vocabulary_answer() {
  ordered_json keywords = ordered_json::array();
  for (const Keyword& keyword : KEYWORDS) keywords.push_back(keyword.text);
  ordered_json library = ordered_json::array();
  for (const auto& name : LIBRARY_NAMES) library.push_back(name);
  return ordered_json{{"keywords", std::move(keywords)}, {"library", std::move(library)}}.dump();
}

// {"text", "applied", "undone"}: the fixed text, the fixes kept, and why
// each of the others was undone.
std::string fixed_answer(std::string_view text, const std::string& name) {
  FixedSource fixed = fix_source(text, name);
  const ordered_json answer = {
      {"text", std::move(fixed.text)}, {"applied", fixed.applied}, {"undone", fixed.undone}};
  return answer.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void run_check(std::size_t name_size, std::size_t source_size, uint32_t outputs) {
  Playground& p = playground();
  const auto wants = [&](Output o) { return (outputs & (1u << o)) != 0; };
  for (std::string& output : p.outputs) output.clear();
  if (wants(vocabulary)) p.outputs[vocabulary] = vocabulary_answer();

  const std::string_view in(p.input);
  SourceResult result;
  result.name = std::string(in.substr(0, name_size));
  result.text = in.substr(name_size, source_size);

  CheckInput input;
  input.source_name = result.name;
  input.text = result.text;
  input.classic_output = wants(classic);
  // Every output but the classic one and the listing reads the records (the
  // fixes run checks of their own).
  const uint32_t without_records =
      (1u << classic) | (1u << listing) | (1u << vocabulary) | (1u << fixed);
  const bool records = (outputs & ~without_records) != 0;
  input.depth = records ? CheckDepth::diagnostics : CheckDepth::classic;
  TextSink classic_out = sink_to_memory(p.outputs[classic]);
  TextSink listing_out = wants(listing) ? sink_to_memory(p.outputs[listing]) : sink_to_nothing();
  if (wants(classic)) {
    sink_write(classic_out, "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n\n");
  }
  CheckResult checked = check_source(input, classic_out, listing_out);
  result.records = std::move(checked.records);

  if (wants(editor)) p.outputs[editor] = editor_answer(result.records, checked.error_count);
  if (wants(json)) {
    TextSink out = sink_to_memory(p.outputs[json]);
    write_json({&result, 1}, out);
  }
  if (wants(pretty)) {
    TextSink out = sink_to_memory(p.outputs[pretty]);
    write_pretty({&result, 1}, false, out);
  }
  if (wants(gnu)) {
    TextSink out = sink_to_memory(p.outputs[gnu]);
    write_gnu(result, out);
  }
  if (wants(fixed)) p.outputs[fixed] = fixed_answer(result.text, result.name);
}

}  // namespace

}  // namespace talint

// The exports. Sizes are in bytes; pointers are offsets into the memory.
extern "C" {

// The buffer the page writes the name and then the source into.
__attribute__((export_name("talint_input"))) char* talint_input(std::size_t size) {
  std::string& input = talint::playground().input;
  input.resize(size);
  return input.data();
}

// Checks the source that follows the name in the input; `outputs` has a bit
// for each output to render.
__attribute__((export_name("talint_check"))) void talint_check(std::size_t name_size,
                                                               std::size_t source_size,
                                                               uint32_t outputs) {
  talint::run_check(name_size, source_size, outputs);
}

__attribute__((export_name("talint_output"))) const char* talint_output(uint32_t which) {
  return which < talint::output_count ? talint::playground().outputs[which].data() : nullptr;
}

__attribute__((export_name("talint_output_size"))) std::size_t talint_output_size(uint32_t which) {
  return which < talint::output_count ? talint::playground().outputs[which].size() : 0;
}

// The C++ library's throws, which the checker never catches, and which the
// runtime for this target cannot unwind: reaching one ends the check with a
// trap the page reports.
void* __cxa_allocate_exception(std::size_t) { __builtin_trap(); }
void __cxa_throw(void*, void*, void (*)(void*)) { __builtin_trap(); }

}  // extern "C"
