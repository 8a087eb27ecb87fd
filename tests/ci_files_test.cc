// The files for CI services beside the checker: the GitHub Actions problem
// matcher for the gnu format reads what talint writes, as the VS Code
// extension's matcher does with the same pattern.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kTop = TALINT_SOURCE_DIR;

json pattern_of_github_matcher() {
  return json::parse(talint_test::read_file(
      kTop / "editors/github/talint-matcher.json"))["problemMatcher"][0]["pattern"][0];
}

TEST(CiFilesTest, TheGithubMatcherIsTheEditorsMatcher) {
  const json editor = json::parse(talint_test::read_file(
      kTop / "editors/vscode/package.json"))["contributes"]["problemMatchers"][0]["pattern"];
  const json github = pattern_of_github_matcher();
  for (const char* key : {"regexp", "file", "line", "column", "severity", "message", "code"}) {
    EXPECT_EQ(github[key], editor[key]) << key;
  }
}

class MatcherRunTest : public talint_test::BinaryTest {};

// Each diagnostic line of a real run is matched, with its parts in the
// groups the matcher names; its notes and nothing else are not.
TEST_F(MatcherRunTest, TheGithubMatcherReadsEveryDiagnosticOfTheGnuFormat) {
  const json pattern = pattern_of_github_matcher();
  const std::regex regexp(pattern["regexp"].get<std::string>(), std::regex::ECMAScript);
  talint_test::write_file(dir_ / "a,b: c.src", "int g;\nfunc int f(int n): { }\n{ x = 1; }\n");
  const talint_test::Outcome o = run("-f gnu --no-listing 'a,b: c.src'");
  EXPECT_EQ(o.status, 2);
  std::istringstream lines(o.out);
  std::vector<std::string> matched;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, regexp)) {
      EXPECT_NE(line.find(": note: "), std::string::npos) << line;
      continue;
    }
    const auto group = [&](const char* key) { return m[pattern[key].get<int>()].str(); };
    matched.push_back(group("file") + "|" + group("line") + "|" + group("column") + "|" +
                      group("severity") + "|" + group("message") + "|" + group("code"));
  }
  EXPECT_EQ(matched, (std::vector<std::string>{
                         "a,b: c.src|2|16|warning|Parameter never used. (n)|unused-parameter",
                         "a,b: c.src|3|3|error|Undefined variable. (x)|undefined",
                         "a,b: c.src|1|5|warning|Global variable never used. (g)|unused-global",
                         "a,b: c.src|2|10|warning|Function never used. (f)|unused-function",
                     }));
}

}  // namespace
