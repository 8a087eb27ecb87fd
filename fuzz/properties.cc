#include "fuzz/properties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/format/json.h"
#include "src/format/source_result.h"
#include "src/ground/text_edit.h"
#include "tests/check_in_memory.h"
#include "tests/skipped_text_property.h"

namespace talint_fuzz {

namespace {

constexpr std::string_view kListingStart =
    "Source file = \"fuzz.src\"\n"
    "================== constant definitions ======================\n";
constexpr std::string_view kTotalsHeading =
    "==================== total definitions =======================\n";

talint_test::Checked check(std::string_view text, std::size_t read_chunk) {
  return talint_test::check_in_memory(
      {.source_name = "fuzz.src", .text = text, .read_chunk = read_chunk});
}

// Only the start of each line is compared, so the same words further along a line do not count; a
// last line without a newline still does. The 15 is the length of "Error fuzz.src ", so it changes
// with the source name.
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

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The count that the summary at the end of `out` reports, read back from its
// three forms; -1 when `out` ends in none of them.
int64_t summary_count(std::string_view out) {
  if (ends_with(out, "\n\tNo error detected.\n")) return 0;
  if (ends_with(out, "\n\t1 Error detected.\n")) return 1;
  constexpr std::string_view many = " Errors detected.\n";
  if (!ends_with(out, many)) return -1;
  const std::string_view head = out.substr(0, out.size() - many.size());
  // For "\n\t12 Errors detected.\n" the head ends in "\n\t12", and the digits after its last
  // newline and tab are "12".
  const std::size_t start = head.rfind("\n\t");
  if (start == std::string_view::npos) return -1;
  const std::string_view digits = head.substr(start + 2);
  // Eighteen digits stay below 10^18, so the sum cannot overflow int64_t.
  if (digits.empty() || digits.size() > 18 || digits[0] == '0') return -1;
  int64_t count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    count = count * 10 + (c - '0');
  }
  // Counts 0 and 1 have wordings of their own, so "1 Errors" is refused.
  return count >= 2 ? count : -1;
}

}  // namespace

void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
  }
}

void check_whole_run(std::string_view text) {
  const talint_test::Checked first = check(text, 0);
  const int64_t error_count = first.result.error_count;
  require(diagnostic_lines(first.out) == error_count, "one diagnostic line per error");
  require(summary_count(first.out) == error_count,
          "the summary is the last line and reports the count");
  require(first.listing.compare(0, kListingStart.size(), kListingStart) == 0,
          "the listing starts with its first line and the constant heading");
  require(first.listing.find(kTotalsHeading) != std::string::npos,
          "the listing holds the totals heading");
  // The second run reads the input in pieces of 1 to 16 bytes, so that every
  // token, comment and literal of the input also meets a buffer edge.
  std::size_t chunk = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 16;
  const talint_test::Checked second = check(text, chunk);
  require(first.out == second.out && first.listing == second.listing,
          "two runs of one input give the same output, however it is read");

  // The structured outputs: a record per classic diagnostic but those the
  // skipped text contradicts, and a json
  // document that parses, whatever bytes the names hold.
  talint::SourceResult result;
  result.name = "fuzz.src";
  result.text = text;
  talint_test::Checked structured =
      talint_test::check_in_memory({.source_name = "fuzz.src",
                                    .text = text,
                                    .depth = talint::CheckDepth::diagnostics,
                                    .classic_output = false});
  require(static_cast<int64_t>(structured.result.records.size()) <= error_count,
          "no more records than classic diagnostics");
  require(talint_test::skipped_text_violation(text, "fuzz.src", first, structured).empty(),
          "every classic diagnostic has its record, but for warnings that skipped text "
          "contradicts");
  // Moved, not copied: a mebibyte of errors makes records of hundreds of megabytes.
  result.records = std::move(structured.result.records);
  // Each fix is edits in order that do not overlap, and a safe one applied
  // gives a text that checks like any other.
  const talint::LineStarts lines = talint::index_line_starts(text);
  int applied = 0;
  for (const talint::DiagnosticRecord& r : result.records) {
    for (const talint::Fix& fix : r.fixes) {
      require(!fix.edits.empty() && !fix.title.empty(), "a fix has a title and edits");
      for (const talint::TextEdit& e : fix.edits) {
        require(!(e.range.end < e.range.begin), "an edit ends where it begins or after");
      }
      std::vector<talint::ByteEdit> edits = talint::byte_edits(text, lines, fix);
      require(talint::settle_edits(edits), "the edits of a fix do not overlap");
      if (fix.safe && applied++ < 4) {
        const std::string fixed = talint::apply_edits(text, edits);
        talint_test::check_in_memory({.source_name = "fuzz.src",
                                      .text = fixed,
                                      .depth = talint::CheckDepth::diagnostics,
                                      .classic_output = false});
      }
    }
  }
  // The json of a mebibyte of errors would take gigabytes under the
  // sanitizers; its first records show every shape the document has.
  if (result.records.size() > 10000) result.records.resize(10000);
  std::string document;
  talint::TextSink json_out = talint::sink_to_memory(document);
  talint::write_json(std::vector<talint::SourceResult>{result}, json_out);
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(document, nullptr, false);
  require(
      !parsed.is_discarded() && parsed["sources"][0]["diagnostics"].size() == result.records.size(),
      "the json output parses and holds every record");
  // The records are written by hand, laid out as the library lays out a value.
  require(parsed.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n" ==
              document,
          "the json output reads as the library would write it");
}

}  // namespace talint_fuzz
