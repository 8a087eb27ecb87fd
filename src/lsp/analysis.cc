#include "src/lsp/analysis.h"

#include <string>

#include "src/check/check.h"
#include "src/ground/text_sink.h"

namespace talint::lsp {

Analysis placeholder_analysis(std::string_view, std::string_view) { return {}; }

Analysis check_document(std::string_view text, std::string_view name) {
  return check_document_reporting(text, name, kEveryRule);
}

Analysis check_document_reporting(std::string_view text, std::string_view name, RuleMask rules) {
  CheckInput input;
  input.rules = rules;
  input.source_name = std::string(name);
  input.text = text;
  input.depth = CheckDepth::analysis;
  input.classic_output = false;
  TextSink nothing = sink_to_nothing();
  TextSink listing = sink_to_nothing();
  CheckResult result = check_source(input, nothing, listing);
  Analysis analysis;
  analysis.records = std::move(result.records);
  analysis.cross_reference = std::move(result.cross_reference);
  analysis.tokens = std::move(result.tokens);
  return analysis;
}

std::vector<int32_t> tokens_fitting_after(std::string_view text) {
  std::vector<int32_t> accepted;
  CheckInput input;
  input.text = text;
  input.depth = CheckDepth::diagnostics;
  input.classic_output = false;
  input.accepted_at_end = &accepted;
  TextSink nothing = sink_to_nothing();
  TextSink listing = sink_to_nothing();
  const CheckResult result = check_source(input, nothing, listing);
  for (const DiagnosticRecord& r : result.records) {
    if (r.rule == RuleId::unclosed_comment || r.rule == RuleId::unclosed_string ||
        r.rule == RuleId::unclosed_character) {
      return {};
    }
  }
  return accepted;
}

}  // namespace talint::lsp
