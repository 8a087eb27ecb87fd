// What the README promises, checked against the built talint: every fault of
// its table of messages prints the lines shown beside it, every block marked
// as a command's output or a listing is exactly what talint prints or writes,
// and the first quick-start command, run in a copy of the tree, builds
// talint alone and checks the demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::kBannerAndBlank;
using talint_test::read_file;
using talint_test::write_file;
using ReadmeTest = talint_test::BinaryTest;

std::vector<std::string> readme_lines() {
  std::istringstream in(read_file(fs::path(TALINT_SOURCE_DIR) / "README.md"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The summary after no, one and two diagnostics: a row shows at most two.
const char* const kSummaryAfter[] = {"\n\tNo error detected.\n", "\n\t1 Error detected.\n",
                                     "\n\t2 Errors detected.\n"};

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

TEST_F(ReadmeTest, EachMessageFaultPrintsItsLines) {
  std::vector<MessageRow> rows = message_rows();
  ASSERT_FALSE(rows.empty()) << "no table of messages found in README.md";
  for (const MessageRow& row : rows) {
    write_file(dir_ / "t.src", row.fault + "\n");
    std::string expected;
    for (const std::string& line : row.lines) expected += line + "\n";
    ASSERT_LT(row.lines.size(), std::size(kSummaryAfter)) << "fault: " << row.fault;
    talint_test::Outcome o = run("t.src");
    EXPECT_EQ(o.out, kBannerAndBlank + expected + kSummaryAfter[row.lines.size()])
        << "fault: " << row.fault;
    EXPECT_EQ(o.status, row.lines.empty() ? 0 : 2) << "fault: " << row.fault;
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
// Both are checked on a copy of examples/, so that the tree is not written.
TEST_F(ReadmeTest, ShownOutputAndListingsAreWhatTalintWrites) {
  const std::string run_marker = "<!-- output of: ./build/talint ";
  const std::string file_marker = "<!-- examples/";
  fs::copy(fs::path(TALINT_SOURCE_DIR) / "examples", dir_ / "examples");
  std::vector<std::string> lines = readme_lines();
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(run_marker, 0) == 0) {
      std::string source = line.substr(run_marker.size(), line.size() - run_marker.size() - 4);
      EXPECT_EQ(block_after(lines, i), "$ ./build/talint " + source + "\n" + run(source).out)
          << line;
      any = true;
    } else if (line.rfind(file_marker, 0) == 0) {
      std::string file = line.substr(5, line.size() - 5 - 4);
      fs::path source = fs::path(file).replace_extension(".src");
      run(source.string());
      EXPECT_EQ(block_after(lines, i), read_file(dir_ / file)) << line;
      any = true;
    }
  }
  EXPECT_TRUE(any) << "no marked blocks found in README.md";
}

// The quick start's sh block: the commands, one a line.
std::vector<std::string> quick_start_commands() {
  std::vector<std::string> lines = readme_lines();
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "## Quick start") ++i;
  while (i < lines.size() && lines[i] != "```sh") ++i;
  std::vector<std::string> commands;
  for (++i; i < lines.size() && lines[i] != "```"; ++i) commands.push_back(lines[i]);
  return commands;
}

// The first command as a new user runs it, at the top of a fresh copy of the
// tree (the files git knows, as they are now): it builds talint and nothing
// that it does not run, then checks the demo as the README shows.
TEST_F(ReadmeTest, FirstQuickStartCommandBuildsTalintAloneAndChecksTheDemo) {
  std::vector<std::string> commands = quick_start_commands();
  ASSERT_EQ(commands.size(), 2u) << "the quick start is two commands";
  const fs::path tree = dir_ / "tree";
  fs::create_directory(tree);
  const fs::path source_dir = TALINT_SOURCE_DIR;
  talint_test::Outcome listed = shell(
      "git -c safe.directory='*' ls-files -z --cached --others --exclude-standard", source_dir);
  ASSERT_EQ(listed.status, 0) << "the tree is no git checkout: " << listed.err;
  std::istringstream files(listed.out);
  for (std::string file; std::getline(files, file, '\0');) {
    if (!fs::exists(source_dir / file)) continue;  // deleted, not yet committed
    fs::create_directories((tree / file).parent_path());
    fs::copy(source_dir / file, tree / file, fs::copy_options::copy_symlinks);
  }

  talint_test::Outcome o = shell(commands[0], tree);
  EXPECT_EQ(o.status, 2) << o.out << o.err;
  const std::string shown =
      kBannerAndBlank + read_file(fs::path(TALINT_SOURCE_DIR) / "examples" / "demo.out");
  ASSERT_GE(o.out.size(), shown.size()) << o.out;
  EXPECT_EQ(o.out.substr(o.out.size() - shown.size()), shown);
  EXPECT_EQ(read_file(tree / "examples" / "demo.lst"),
            read_file(fs::path(TALINT_SOURCE_DIR) / "examples" / "demo.lst"));
  for (const char* not_built : {"talint_tests", "talint-lsp", "src/lsp/talint_lsp_tests"}) {
    EXPECT_FALSE(fs::exists(tree / "build" / not_built)) << not_built << " was built";
  }
}

// Where CMake finds no GoogleTest, the tests are off or the configuration
// says what is missing and how to go on without it.
TEST_F(ReadmeTest, WithoutGoogleTestOnlyAConfigurationWithoutTestsWorks) {
  const std::string configure =
      "cmake -S '" TALINT_SOURCE_DIR "' -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ";
  talint_test::Outcome off = shell(configure + "-B off -DTALINT_TESTS=OFF");
  EXPECT_EQ(off.status, 0) << off.out << off.err;
  talint_test::Outcome on = shell(configure + "-B on");
  EXPECT_NE(on.status, 0);
  // CMake wraps the message at its own width.
  std::string message;
  std::istringstream err(on.err);
  for (std::string word; err >> word;) message += word + " ";
  EXPECT_NE(message.find("The tests need GoogleTest, which was not found. Install it (Debian: "
                         "apt-get install libgtest-dev), or configure with -DTALINT_TESTS=OFF to "
                         "build talint without its tests."),
            std::string::npos)
      << on.err;
}

}  // namespace
