// The diagnostics of one check: every problem found in the source is one line
// on the run's output, "Error <source> <line> : <message>", and one error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/diagnostic_record.h"
#include "src/ground/rules.h"
#include "src/ground/source_range.h"
#include "src/ground/text_sink.h"

namespace talint {

struct Diagnostics {
  std::string source_name;  // as given by the caller, shown in every diagnostic
  TextSink* out = nullptr;  // where the classic lines go; none when only records are kept
  std::vector<DiagnosticRecord>* records = nullptr;  // every diagnostic as a record, when set
  // The rules reported. A diagnostic of any other is dropped: no line, no
  // count, no record.
  RuleMask reported = kEveryRule;
  int64_t error_count = 0;   // every diagnostic reported, of either severity
  RuleCounts rule_counts{};  // the same, by rule
};

// What a diagnostic is about beyond its classic line: the rule it breaks and
// where the fault stands (unknown while the run does not track ranges), and
// its notes and fixes, which a caller works out only when records are kept.
struct Fault {
  RuleId rule;
  SourceRange range = {};
  std::vector<DiagnosticNote> notes = {};
  std::vector<Fix> fixes = {};
};

inline bool keeps_records(const Diagnostics& diagnostics) { return diagnostics.records; }

// Room for `more` records that are about to come, when records are kept.
inline void expect_records(Diagnostics& diagnostics, std::size_t more) {
  if (diagnostics.records) diagnostics.records->reserve(diagnostics.records->size() + more);
}

// A message with exactly one placeholder, `Hole` ("%s" for a name, "%d" for a
// number), that ends in a line end; a message that is not is a compile error.
template <char Hole>
struct MessageFormat {
  consteval MessageFormat(const char* message) : text(message) {
    std::size_t holes = 0, size = 0;
    for (; message[size] != '\0'; ++size) {
      if (message[size] != '%') continue;
      if (message[size + 1] != Hole) throw "a message holds only its one placeholder";
      hole = size++;
      ++holes;
    }
    if (holes != 1 || size == 0 || message[size - 1] != '\n')
      throw "one placeholder and a line end";
    length = size;
  }
  std::string_view before() const { return {text, hole}; }
  std::string_view after() const { return {text + hole + 2, length - hole - 2}; }

  const char* text;
  std::size_t hole = 0;
  std::size_t length = 0;
};

// The index of a diagnostic's record in `Diagnostics::records`, or
// kNoRecord when none is kept.
inline constexpr int32_t kNoRecord = -1;

// "Error <source> <line> : " and the message with the name, or the number, in
// its place; counts one error. A name may be of any length. A rule not
// reported gives nothing, and kNoRecord.
int32_t report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'s'> message,
                     std::string_view name, Fault fault);
int32_t report_error(Diagnostics& diagnostics, int64_t line, MessageFormat<'d'> message,
                     int64_t number, Fault fault);

// "Error <source> <line> : <message> (near <token text>)"; counts one error.
// `shown_near` is what the other outputs show instead of the token's text,
// when they show something else; `shown_message`, when given, is all they
// show ("expected ';' after '1'").
int32_t report_syntax_error(Diagnostics& diagnostics, int64_t line, std::string_view message,
                            std::string_view near, Fault fault, std::string_view shown_near = {},
                            std::string_view shown_message = {});

}  // namespace talint
