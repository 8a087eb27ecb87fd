/*
 * Turns the client's JSON settings into the mask of rules to report. The select and ignore lists
 * are each read into an optional mask, with complaints gathered in one string, and talint's own
 * reported_rules then combines the two. Select is read before ignore, which fixes the order of the
 * complaints.
 */
#include "src/lsp/settings.h"

#include <optional>

#include "src/lsp/params.h"

namespace talint::lsp {

namespace {

// The rules a setting names; none when it is absent or names nothing.
std::optional<RuleMask> rules_named(const json& options, std::string_view key,
                                    std::string& problems) {
  const json* value = member(options, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  std::vector<std::string> lists;
  if (value->is_string()) {
    lists.push_back(value->get<std::string>());
  } else if (value->is_array()) {
    for (const json& item : *value) {
      if (item.is_string()) lists.push_back(item.get<std::string>());
    }
  } else {
    problems += "talint." + std::string(key) + " is no list of rules\n";
    return std::nullopt;
  }
  RuleMask mask = 0;
  // Tells a list with no known word from a real choice. For ["bogus"] the mask stays 0, and
  // returning it as a selection would silence every rule instead of leaving the default.
  bool named = false;
  for (const std::string& list : lists) {
    // Word by word, so that one unknown word leaves the rest in force.
    for (std::string_view rest = list; !rest.empty();) {
      const std::size_t comma = rest.find(',');
      const std::string_view word = rest.substr(0, comma);
      // The last word has no comma after it. Adding 1 to npos would wrap to 0, remove nothing and
      // loop forever.
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
      if (word.empty()) continue;
      std::string unknown;
      if (const std::optional<RuleMask> rules = parse_rule_list(word, unknown)) {
        mask |= *rules;
        named = true;
      } else {
        problems += "talint." + std::string(key) + ": no rule '" + std::string(word) + "'\n";
      }
    }
  }
  if (!named) return std::nullopt;
  return mask;
}

}  // namespace

RuleMask reported_rules(const json& options, std::string& problems) {
  const json* nested = member(options, "talint");
  // Falls back to the options themselves when "talint" is absent or no object, so both layouts are
  // accepted.
  const json& settings = nested != nullptr && nested->is_object() ? *nested : options;
  const std::optional<RuleMask> selected = rules_named(settings, "select", problems);
  const RuleMask ignored = rules_named(settings, "ignore", problems).value_or(0);
  return talint::reported_rules(selected, ignored);
}

}  // namespace talint::lsp
