// One whole check with its outputs kept in memory, for the tests and the
// fuzzers: the diagnostics with the summary, the listing and the count.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "src/check/check.h"

namespace talint_test {

struct Checked {
  std::string out;  // the diagnostics and the summary
  std::string listing;
  talint::CheckResult result;
};

inline Checked check_in_memory(const talint::CheckInput& input) {
  Checked c;
  talint::TextSink out = talint::sink_to_memory(c.out);
  talint::TextSink listing = talint::sink_to_memory(c.listing);
  c.result = talint::check_source(input, out, listing);
  return c;
}

// `text` checked as the source `name`.
inline Checked check_in_memory(std::string_view text, std::string name = "t.src") {
  return check_in_memory({.source_name = std::move(name), .text = text});
}

}  // namespace talint_test
