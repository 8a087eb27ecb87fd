#include "src/lsp/analysis.h"

#include <string>
#include <utility>
#include <vector>

#include "src/check/check.h"
#include "src/ground/text_sink.h"

namespace talint::lsp {

Analysis placeholder_analysis(std::string_view, std::string_view, Analysis) { return {}; }

Analysis check_document(std::string_view text, std::string_view name, Analysis previous) {
  return check_document_reporting(text, name, kEveryRule, std::move(previous));
}

namespace {

// A block is filled again when the new text is unlikely to need far less of
// it (a token takes at least a byte, and most take several), so that a
// document cut short does not keep the blocks of its longer past.
template <typename T>
std::vector<T> worth_reusing(std::vector<T>& block, std::size_t text_size) {
  if (block.capacity() > text_size / 2 + 4096) return {};
  return std::move(block);
}

}  // namespace

Analysis check_document_reporting(std::string_view text, std::string_view name, RuleMask rules,
                                  Analysis previous) {
  ReusedBlocks blocks{worth_reusing(previous.tokens, text.size()),
                      worth_reusing(previous.cross_reference.uses, text.size())};
  previous = {};  // the rest goes before the new analysis is made
  CheckInput input;
  input.reuse = &blocks;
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
