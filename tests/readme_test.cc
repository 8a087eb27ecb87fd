// What the README promises, checked against the checker: every fault of its
// table of messages prints the lines shown beside it, and every block marked
// as a command's output or a listing is exactly what talint prints or writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/driver/check.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::read_file;

constexpr const char* kBanner =
    "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n";

std::vector<std::string> readme_lines() {
  std::istringstream in(read_file(fs::path(TALINT_SOURCE_DIR) / "README.md"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string summary(std::size_t errors) {
  if (errors == 0) return "\n\tNo error detected.\n";
  if (errors == 1) return "\n\t1 Error detected.\n";
  return "\n\t" + std::to_string(errors) + " Errors detected.\n";
}

std::string check_text(const std::string& name, const std::string& text) {
  std::string out, listing;
  talint::TextSink out_sink = talint::sink_to_memory(out);
  talint::TextSink listing_sink = talint::sink_to_memory(listing);
  talint::check_source({name, nullptr, text}, out_sink, listing_sink);
  return out;
}

// The cells of a table row "| a | b | c |", without the blanks around them.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> result;
  std::size_t start = 1;
  for (std::size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1) {
    std::string cell = row.substr(start, bar - start);
    std::size_t first = cell.find_first_not_of(' ');
    std::size_t last = cell.find_last_not_of(' ');
    result.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return result;
}

// The text of a cell that is one code span, as in "`x = 1;`"; empty otherwise.
std::string code_span(const std::string& cell) {
  if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`') return "";
  std::string inner = cell.substr(1, cell.size() - 2);
  return inner.find('`') == std::string::npos ? inner : "";
}

struct MessageRow {
  std::string fault;
  std::vector<std::string> lines;
};

// Rows of the table of messages whose fault is one code span: the fault and
// the diagnostic lines, which the row separates with "<br>".
std::vector<MessageRow> message_rows() {
  std::vector<MessageRow> rows;
  for (const std::string& line : readme_lines()) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> c = cells(line);
    if (c.size() != 4) continue;
    MessageRow row{code_span(c[2]), {}};
    if (row.fault.empty()) continue;
    std::string printed = c[3];
    for (std::size_t start = 0;;) {
      std::size_t br = printed.find("<br>", start);
      row.lines.push_back(code_span(printed.substr(start, br - start)));
      if (br == std::string::npos) break;
      start = br + 4;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(ReadmeTest, EachMessageFaultPrintsItsLines) {
  std::vector<MessageRow> rows = message_rows();
  ASSERT_FALSE(rows.empty()) << "no table of messages found in README.md";
  for (const MessageRow& row : rows) {
    std::string expected;
    for (const std::string& line : row.lines) expected += line + "\n";
    EXPECT_EQ(check_text("t.src", row.fault + "\n"), expected + summary(row.lines.size()))
        << "fault: " << row.fault;
  }
}

// The fenced block that follows line `marker`, without its fences.
std::string block_after(const std::vector<std::string>& lines, std::size_t marker) {
  std::size_t open = marker + 1;
  EXPECT_TRUE(open < lines.size() && lines[open].rfind("```", 0) == 0)
      << "no code block after: " << lines[marker];
  std::string block;
  for (std::size_t i = open + 1; i < lines.size() && lines[i] != "```"; ++i) {
    block += lines[i] + "\n";
  }
  return block;
}

// "<!-- output of: ./build/talint examples/NAME.src -->" marks the console
// output of that command; "<!-- examples/NAME.lst -->" the listing it writes.
TEST(ReadmeTest, ShownOutputAndListingsAreWhatTalintWrites) {
  const std::string run_marker = "<!-- output of: ./build/talint ";
  const std::string file_marker = "<!-- examples/";
  std::vector<std::string> lines = readme_lines();
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(run_marker, 0) == 0) {
      std::string source = line.substr(run_marker.size(), line.size() - run_marker.size() - 4);
      fs::path expected = fs::path(TALINT_SOURCE_DIR) / source;
      EXPECT_EQ(block_after(lines, i), "$ ./build/talint " + source + "\n" + kBanner + "\n" +
                                           read_file(expected.replace_extension(".out")))
          << line;
      any = true;
    } else if (line.rfind(file_marker, 0) == 0) {
      std::string file = line.substr(5, line.size() - 5 - 4);
      EXPECT_EQ(block_after(lines, i), read_file(fs::path(TALINT_SOURCE_DIR) / file)) << line;
      any = true;
    }
  }
  EXPECT_TRUE(any) << "no marked blocks found in README.md";
}

}  // namespace
