// Every rule a diagnostic can break, with its severity and the texts that
// the structured outputs show. One table: the renderers read it and no other.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talint {

enum class Severity : uint8_t { error, warning };

struct RuleInfo {
  std::string_view id;  // as records and outputs name it
  Severity severity;
  std::string_view summary;      // one line
  std::string_view description;  // what it finds
  std::string_view help;         // what to do about it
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

}  // namespace talint
