// The junit output, for CI test tabs and autograders: one testsuite for the
// run, a testcase per source, a failure per error. Warnings are failures too
// when they fail the run (--fail-on=warning), else lines of the testcase's
// system-out. A source that could not be checked is a testcase with an
// error.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

void write_junit(std::span<const SourceResult> sources, bool warnings_fail, TextSink& out);

// `text` as XML character data or an attribute's value: the five special
// characters as references, and control and invalid bytes but line ends as
// "<1b>", which XML 1.0 cannot hold otherwise.
std::string xml_text(std::string_view text);

}  // namespace talint
