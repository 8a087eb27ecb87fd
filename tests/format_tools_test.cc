// Real runs of the built binary over the golden sources, read by the tools
// the outputs are made for: the json output by a JSON Schema validator
// against doc/talint-output.schema.json, the sarif output by the SARIF
// validator, and the gnu output by Vim's quickfix list with its default
// errorformat.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/binary_run.h"
#include "tests/external_tools.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::read_file;

const fs::path kCases = fs::path(TALINT_SOURCE_DIR) / "tests" / "format_cases";

// Every rule but the stack's, several files, one that cannot be opened, and
// standard input.
constexpr const char* kSources =
    "names.src syntax.src comment.src string.src character.src missing.src - <clean.src";

class FormatToolsTest : public talint_test::BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    for (const auto& entry : fs::directory_iterator(kCases)) {
      if (entry.path().extension() == ".src") {
        fs::copy_file(entry.path(), dir_ / entry.path().filename());
      }
    }
  }

  // Runs talint with `options` over kSources into `file`.
  void run_into(const std::string& options, const std::string& file) {
    const talint_test::Outcome o = run(options + " " + kSources + " >" + file);
    EXPECT_EQ(o.status, 1) << o.err;
  }
};

TEST_F(FormatToolsTest, JsonOfARealRunValidatesAgainstTheSchema) {
  const fs::path modules = talint_test::npm_modules();
  TALINT_REQUIRE_TOOL(talint_test::have_command("node") && fs::exists(modules / "ajv"),
                      "node with ajv (tests/npm/install.sh)");
  run_into("-f json", "run.json");
  run_into("-f json --no-listing", "unlisted.json");
  run_into("-f json --no-listing --statistics", "statistics.json");
  std::string log;
  EXPECT_EQ(talint_test::run_shell(
                "node '" TALINT_SOURCE_DIR "/tests/npm/validate_json.js' '" + modules.string() +
                    "' '" TALINT_SOURCE_DIR "/doc/talint-output.schema.json' '" +
                    (dir_ / "run.json").string() + "' '" + (dir_ / "unlisted.json").string() +
                    "' '" + (dir_ / "statistics.json").string() + "'",
                log),
            0)
      << log;
}

// No error and no warning but the one for the tool's missing web page.
TEST_F(FormatToolsTest, SarifOfARealRunPassesTheSarifValidator) {
  const fs::path modules = talint_test::npm_modules();
  TALINT_REQUIRE_TOOL(
      talint_test::have_command("node") &&
          fs::exists(modules / "@microsoft" / "sarif-multitool-linux" / "Sarif.Multitool"),
      "the SARIF multitool (tests/npm/install.sh)");
  run_into("-f sarif", "run.sarif");
  std::string log;
  EXPECT_EQ(talint_test::run_shell("node '" TALINT_SOURCE_DIR "/tests/npm/validate_sarif.js' '" +
                                       modules.string() + "' --allow SARIF2005 '" +
                                       (dir_ / "run.sarif").string() + "'",
                                   log),
            0)
      << log;
}

// Each line of the expected gnu outputs is one quickfix entry, with the file,
// line and column it names.
// Disabled until the scanner gives every record its range, as the goldens.
TEST_F(FormatToolsTest, GnuOfARealRunFillsVimsQuickfixList) {
  TALINT_REQUIRE_TOOL(talint_test::have_command("vim"), "vim");
  run_into("-f gnu", "gnu.txt");
  std::string log;
  ASSERT_EQ(talint_test::run_shell(
                "cd '" + dir_.string() +
                    "' && vim -es -N -u NONE -i NONE -c 'set errorformat&' -c 'cgetfile gnu.txt' "
                    "-c \"call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . '|' . "
                    "e.lnum . '|' . e.col . '|' . e.valid}), 'quickfix.txt')\" -c 'qa!'",
                log),
            0)
      << log;
  std::string expected;
  for (const char* golden : {"names.gnu", "syntax.gnu", "ends.gnu"}) {
    std::istringstream lines(read_file(kCases / golden));
    for (std::string line; std::getline(lines, line);) {
      // "FILE:LINE:COL: ..." gives "FILE|LINE|COL|1".
      const std::size_t file_end = line.find(':');
      const std::size_t line_end = line.find(':', file_end + 1);
      const std::size_t column_end = line.find(':', line_end + 1);
      expected += line.substr(0, file_end) + "|" +
                  line.substr(file_end + 1, line_end - file_end - 1) + "|" +
                  line.substr(line_end + 1, column_end - line_end - 1) + "|1\n";
    }
  }
  EXPECT_EQ(read_file(dir_ / "quickfix.txt"), expected);
}

}  // namespace
