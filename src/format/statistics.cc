/*
 * Sums rule counts over a run and prints the nonzero ones as a table; add_source must run once for
 * each source, since each call adds at most one to a rule's sources.
 */
#include "src/format/statistics.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <vector>

namespace talint {

void add_source(RuleStatistics& statistics, const RuleCounts& counts) {
  for (int i = 0; i < kRuleCount; ++i) {
    statistics.diagnostics[i] += counts[i];
    if (counts[i] > 0) ++statistics.sources[i];
  }
}

void write_statistics(const RuleStatistics& statistics, TextSink& out) {
  std::vector<int> rows;
  for (int i = 0; i < kRuleCount; ++i) {
    if (statistics.diagnostics[i] > 0) rows.push_back(i);
  }
  // Rows enter in rule order and ties keep it: totals 2, 5, 2 print as rules 1, 0, 2.
  std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
    return statistics.diagnostics[a] > statistics.diagnostics[b];
  });
  sink_printf(out, "\n%-20s %10s %10s\n", "rule", "count", "sources");
  for (int i : rows) {
    const std::string id(RULES[i].id);
    sink_printf(out, "%-20s %10" PRId64 " %10" PRId64 "\n", id.c_str(), statistics.diagnostics[i],
                statistics.sources[i]);
  }
}

}  // namespace talint
