/*
 * Runs the checker on text in memory and returns what it records, through pointers into the
 * Analysis being built.
 */
#include "src/lsp/analysis.h"

#include <string>

#include "src/driver/check.h"
#include "src/ground/text_sink.h"

namespace talint::lsp {

Analysis placeholder_analysis(std::string_view, std::string_view) { return {}; }

Analysis check_document(std::string_view text, std::string_view name) {
  Analysis analysis;
  CheckInput input;
  input.source_name = std::string(name);
  input.text = text;
  input.classic_output = false;
  input.records = &analysis.records;
  input.cross_reference = &analysis.cross_reference;
  // Both sinks drop text in sink_write, so nothing is left pending and sink_finish is not needed.
  TextSink nothing = sink_to_nothing();
  TextSink listing = sink_to_nothing();
  check_source(input, nothing, listing);
  return analysis;
}

}  // namespace talint::lsp
