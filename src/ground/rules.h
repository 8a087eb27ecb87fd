// Every rule a diagnostic can break, with its severity and the texts that
// the structured outputs show. One table: the renderers read it and no other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talint {

enum class Severity : uint8_t { error, warning };

// A program that breaks a rule, checked as prog.src, and the same mended.
struct RuleExample {
  std::string_view source;  // with its last line end
  std::string_view output;  // what talint prints after its banner and the blank line
  std::string_view fix;     // one sentence: what the mended program changes
  std::string_view mended;  // which prints "\n\tNo error detected.\n"
};

struct RuleInfo {
  std::string_view id;  // as records and outputs name it
  Severity severity;
  std::string_view summary;      // one line
  std::string_view description;  // what it finds
  std::string_view help;         // what to do about it
  std::string_view why;          // why it matters
  std::string_view messages;     // the classic messages it gives, each ending in a line end
  std::span<const RuleExample> examples;
};

// In the order of RULES.
enum class RuleId : uint8_t {
  syntax,
  stack_overflow,
  redeclared,
  undefined,
  unused_global,
  unused_local,
  unused_parameter,
  undefined_function,
  unused_function,
  unclosed_comment,
  unclosed_string,
  unclosed_character,
};

inline constexpr int kRuleCount = 12;
extern const std::array<RuleInfo, kRuleCount> RULES;

inline const RuleInfo& rule_info(RuleId id) { return RULES[static_cast<std::size_t>(id)]; }

// The position of the rule named `id` in RULES, or -1.
int rule_index(std::string_view id);
// The rule named `id`; `id` must name one.
inline RuleId rule_id(std::string_view id) { return static_cast<RuleId>(rule_index(id)); }

std::string_view severity_name(Severity severity);  // "error" or "warning"

// A set of rules, one bit per RuleId: the rules a check reports.
using RuleMask = uint32_t;
static_assert(kRuleCount <= 32, "a RuleMask holds a bit for every rule");
inline constexpr RuleMask kEveryRule = (RuleMask{1} << kRuleCount) - 1;
inline constexpr RuleMask rule_bit(RuleId id) { return RuleMask{1} << static_cast<unsigned>(id); }

// The rules a comma-separated list names: rule ids, and "error" or "warning"
// for every rule of that severity. None, with the word that names no rule in
// `unknown`, when one does not.
std::optional<RuleMask> parse_rule_list(std::string_view list, std::string& unknown);

// A count of diagnostics for each rule.
using RuleCounts = std::array<int64_t, kRuleCount>;
int64_t count_of_severity(const RuleCounts& counts, Severity severity);

// What --select and --ignore leave reported: the rules selected (every rule
// when none is), less those ignored.
inline RuleMask reported_rules(std::optional<RuleMask> selected, RuleMask ignored) {
  return selected.value_or(kEveryRule) & ~ignored;
}

}  // namespace talint
