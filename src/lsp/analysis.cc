#include "src/lsp/analysis.h"

#include <string>

#include "src/driver/check.h"
#include "src/ground/text_sink.h"

namespace talint::lsp {

Analysis placeholder_analysis(std::string_view, std::string_view) { return {}; }

Analysis check_document(std::string_view text, std::string_view name) {
  return check_document_reporting(text, name, kEveryRule);
}

Analysis check_document_reporting(std::string_view text, std::string_view name, RuleMask rules) {
  Analysis analysis;
  CheckInput input;
  input.rules = rules;
  input.source_name = std::string(name);
  input.text = text;
  input.classic_output = false;
  input.records = &analysis.records;
  input.cross_reference = &analysis.cross_reference;
  input.tokens = &analysis.tokens;
  TextSink nothing = sink_to_nothing();
  TextSink listing = sink_to_nothing();
  check_source(input, nothing, listing);
  return analysis;
}

std::vector<int32_t> tokens_fitting_after(std::string_view text) {
  std::vector<DiagnosticRecord> records;
  CrossReference xref;
  std::vector<int32_t> accepted;
  CheckInput input;
  input.text = text;
  input.classic_output = false;
  input.records = &records;
  input.cross_reference = &xref;
  input.accepted_at_end = &accepted;
  TextSink nothing = sink_to_nothing();
  TextSink listing = sink_to_nothing();
  check_source(input, nothing, listing);
  for (const DiagnosticRecord& r : records) {
    if (r.rule == RuleId::unclosed_comment || r.rule == RuleId::unclosed_string ||
        r.rule == RuleId::unclosed_character) {
      return {};
    }
  }
  return accepted;
}

}  // namespace talint::lsp
