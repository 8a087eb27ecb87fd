#include "fuzz/properties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/driver/check.h"
#include "src/format/json.h"
#include "src/format/source_result.h"

namespace talint_fuzz {

namespace {

constexpr std::string_view kListingStart =
    "Source file = \"fuzz.src\"\n"
    "================== constant definitions ======================\n";
constexpr std::string_view kTotalsHeading =
    "==================== total definitions =======================\n";

struct Outcome {
  std::string out, listing;
  int64_t error_count;
};

Outcome check(std::string_view text, std::size_t read_chunk) {
  Outcome o;
  talint::TextSink out = talint::sink_to_memory(o.out);
  talint::TextSink listing = talint::sink_to_memory(o.listing);
  o.error_count =
      talint::check_source({"fuzz.src", nullptr, text, read_chunk}, out, listing).error_count;
  return o;
}

int64_t diagnostic_lines(const std::string& out) {
  int64_t lines = 0;
  for (std::size_t at = 0; at < out.size();) {
    if (out.compare(at, 15, "Error fuzz.src ") == 0) ++lines;
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string summary(int64_t errors) {
  if (errors == 0) return "\n\tNo error detected.\n";
  if (errors == 1) return "\n\t1 Error detected.\n";
  return "\n\t" + std::to_string(errors) + " Errors detected.\n";
}

}  // namespace

void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
  }
}

void check_whole_run(std::string_view text) {
  Outcome first = check(text, 0);
  require(diagnostic_lines(first.out) == first.error_count, "one diagnostic line per error");
  std::string tail = summary(first.error_count);
  require(first.out.size() >= tail.size() &&
              first.out.compare(first.out.size() - tail.size(), tail.size(), tail) == 0,
          "the summary is the last line and reports the count");
  require(first.listing.compare(0, kListingStart.size(), kListingStart) == 0,
          "the listing starts with its first line and the constant heading");
  require(first.listing.find(kTotalsHeading) != std::string::npos,
          "the listing holds the totals heading");
  // The second run reads the input in pieces of 1 to 16 bytes, so that every
  // token, comment and literal of the input also meets a buffer edge.
  std::size_t chunk = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 16;
  Outcome second = check(text, chunk);
  require(first.out == second.out && first.listing == second.listing,
          "two runs of one input give the same output, however it is read");

  // The structured outputs: one record per classic diagnostic, and a json
  // document that parses, whatever bytes the names hold.
  talint::SourceResult result;
  result.name = "fuzz.src";
  result.text = text;
  talint::TextSink nowhere = talint::sink_to_nothing();
  talint::CheckInput structured{"fuzz.src", nullptr, text};
  structured.classic_output = false;
  structured.records = &result.records;
  talint::check_source(structured, nowhere, nowhere);
  require(static_cast<int64_t>(result.records.size()) == first.error_count,
          "one record per classic diagnostic");
  std::string document;
  talint::TextSink json_out = talint::sink_to_memory(document);
  talint::write_json(std::vector<talint::SourceResult>{result}, json_out);
  const nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
  require(
      !parsed.is_discarded() && parsed["sources"][0]["diagnostics"].size() == result.records.size(),
      "the json output parses and holds every record");
}

}  // namespace talint_fuzz
