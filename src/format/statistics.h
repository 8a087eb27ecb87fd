// --statistics: how many diagnostics of each rule a run reported, and in
// how many sources.
#pragma once

#include "src/ground/rules.h"
#include "src/ground/text_sink.h"

namespace talint {

struct RuleStatistics {
  RuleCounts diagnostics{};  // by rule
  RuleCounts sources{};      // the sources with at least one, by rule
};

// Adds a source's counts.
void add_source(RuleStatistics& statistics, const RuleCounts& counts);

// A blank line, then "rule count sources" and a row per rule reported, the
// most frequent first (ties in the rule table's order).
void write_statistics(const RuleStatistics& statistics, TextSink& out);

}  // namespace talint
