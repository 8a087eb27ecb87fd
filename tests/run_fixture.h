// A run built by hand over a source in memory, for the unit tests that drive
// the scanner, the classification or the actions without the whole check.
// What the run writes is kept as text.
#pragma once

#include <string>
#include <utility>

#include "src/check/run.h"

namespace talint_test {

struct RunFixture {
  std::string out_text, listing_text;
  talint::TextSink out = talint::sink_to_memory(out_text);
  talint::TextSink listing = talint::sink_to_memory(listing_text);
  std::string source;
  talint::Run run;

  explicit RunFixture(std::string text = {}, talint::CheckDepth depth = talint::CheckDepth::classic)
      : source(std::move(text)), run(depth) {
    run.diagnostics.source_name = "t.src";
    run.diagnostics.out = &out;
    run.files.listing = &listing;
    talint::open_source_memory(run.scanner.source, source);
  }
  // The run points at the sinks and the source text of this object.
  RunFixture(const RunFixture&) = delete;
  RunFixture& operator=(const RunFixture&) = delete;
};

}  // namespace talint_test
