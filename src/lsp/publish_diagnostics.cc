/*
 * Turns the records of a document's analysis into the JSON of its diagnostics. diagnostics_params
 * makes one DocumentText for all records and hands each to diagnostic_json, which sets the range,
 * severity, rule and tags and then places the notes by what the client can take.
 */
#include "src/lsp/publish_diagnostics.h"

#include "src/lsp/lsp_json.h"

namespace talint::lsp {
namespace {

// These three are the protocol's own numbers, so they cannot be chosen freely.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kTagUnnecessary = 1;

// Unused names are faded, as editors show dead code.
bool is_unused_rule(RuleId rule) {
  switch (rule) {
    case RuleId::unused_global:
    case RuleId::unused_local:
    case RuleId::unused_parameter:
    case RuleId::unused_function:
      return true;
    // A new rule about unused names is not faded until it is listed above.
    default:
      return false;
  }
}

}  // namespace

json diagnostic_json(const DiagnosticRecord& record, const Document& document,
                     const DocumentText& text, bool related_information) {
  const LspRange range = to_lsp(text, record.range);
  json d = {
      {"range", to_json(range)},
      {"severity", severity_of(record) == Severity::warning ? kSeverityWarning : kSeverityError},
      {"source", "talint"}};
  d["code"] = rule_name(record);
  if (is_unused_rule(record.rule)) d["tags"] = json::array({kTagUnnecessary});
  std::string message = record.message;
  if (related_information) {
    // The main hint in the message too: some clients that take related
    // information never show it.
    if (!record.notes.empty()) {
      const DiagnosticNote& hint = record.notes.front();
      message += "\n" + hint.text;
      if (hint.has_range && hint.range.begin.line != record.range.begin.line) {
        message += " (line " + std::to_string(hint.range.begin.line) + ")";
      }
    }
    json related = json::array();
    for (const DiagnosticNote& note : record.notes) {
      // A note without a place of its own stands at its diagnostic.
      related.push_back(
          {{"location", location(document.uri, note.has_range ? to_lsp(text, note.range) : range)},
           {"message", note.text}});
    }
    // Without notes the member is left out instead of being sent as an empty array.
    if (!related.empty()) d["relatedInformation"] = std::move(related);
  } else {
    for (const DiagnosticNote& note : record.notes) message += "\nnote: " + note.text;
  }
  d["message"] = std::move(message);
  return d;
}

json diagnostics_params(const Document& document, PositionEncoding encoding,
                        bool related_information) {
  const DocumentText text = text_of(document, encoding);
  json diagnostics = json::array();
  for (const DiagnosticRecord& record : document.analysis.records) {
    diagnostics.push_back(diagnostic_json(record, document, text, related_information));
  }
  // The version lets the client tell which state of the text the ranges belong to.
  return {{"uri", document.uri}, {"version", document.version}, {"diagnostics", diagnostics}};
}

json cleared_diagnostics_params(std::string_view uri) {
  // An empty list replaces what the client shows for this uri; without it the old diagnostics
  // would stay.
  return {{"uri", uri}, {"diagnostics", json::array()}};
}

}  // namespace talint::lsp
