// The golden runs of tests/format_cases: each run of the built binary over
// some of its sources, in every format, against NAME.out (classic, banner
// included), NAME.gnu, NAME.pretty, NAME.json (the "sources" of the
// document) and NAME.sarif (the run's "invocations" and "results"), and
// every listing it writes against SOURCE.lst.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using talint_test::read_file;

const fs::path kCases = fs::path(TALINT_SOURCE_DIR) / "tests" / "format_cases";

struct GoldenRun {
  const char* name;
  const char* args;  // shell words: the sources, and standard input
  int status;
  std::vector<const char*> listed;  // the sources whose listing is written
  const char* problem_line;         // standard error of gnu and pretty
};

const GoldenRun kRuns[] = {
    // Every rule about names, with its notes and hints.
    {"names", "names.src", 2, {"names"}, ""},
    // Syntax errors near a token and at the end of input.
    {"syntax", "syntax.src", 2, {"syntax"}, ""},
    // Several files, each ending inside a comment, a string or a character.
    {"ends", "comment.src string.src character.src", 2, {"comment", "string", "character"}, ""},
    // The parser's stack, filled by the statements of one block.
    {"overflow", "overflow.src", 2, {"overflow"}, ""},
    // A learner's mistakes: where the check stopped, nothing false after a
    // syntax error, the habits of other languages, a missing ';' or '}'
    // where it belongs, notes that tell the truth.
    {"guidance",
     "--no-listing stop.src cascade.src semicolon.src slashes.src forloop.src increment.src "
     "bare_return.src block_decl.src empty_params.src empty_args.src param_groups.src "
     "unclosed.src prototype_twice.src control.src library_case.src",
     2,
     {},
     ""},
    // Only a warning: the exit status 2, and the pretty summary says why.
    {"warnings", "--no-listing warning_only.src", 2, {}, ""},
    // A clean source, one that cannot be opened, and standard input.
    {"mixed",
     "clean.src missing.src - <character.src",
     1,
     {"clean"},
     "talint: missing.src: cannot open: No such file or directory\n"},
};

struct Format {
  const char* extension;  // of the expected output
  const char* option;
};

const Format kClassic{"out", ""};
const Format kOthers[] = {
    {"gnu", "-f gnu "}, {"pretty", "-f pretty "}, {"json", "-f json "}, {"sarif", "-f sarif "}};

// One more than the 499,997 statements `x;` that the main body holds, one
// per line: the last `x` stands on line 500000.
std::string overflowing_source() {
  std::string text = "int x;\n{\n";
  for (int i = 0; i < 499'998; ++i) text += "x;\n";
  return text + "}\n";
}

class FormatGoldenTest : public talint_test::BinaryTest {
 protected:
  void check(const GoldenRun& golden, const Format& format) {
    SCOPED_TRACE(std::string(golden.name) + "." + format.extension);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path() != io_) fs::remove_all(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(kCases)) {
      if (entry.path().extension() == ".src") {
        fs::copy_file(entry.path(), dir_ / entry.path().filename());
      }
    }
    talint_test::write_file(dir_ / "overflow.src", overflowing_source());

    const talint_test::Outcome o = run(std::string(format.option) + golden.args);
    EXPECT_EQ(o.status, golden.status);
    const std::string ext = format.extension;
    EXPECT_EQ(o.err, ext == "gnu" || ext == "pretty" ? golden.problem_line : "");
    const std::string expected = read_file(kCases / (std::string(golden.name) + "." + ext));
    if (ext == "json") {
      const json document = json::parse(o.out);
      EXPECT_EQ(document["tool"], json::parse(R"({"name": "talint", "version": "1.0"})"));
      EXPECT_EQ(document["sources"], json::parse(expected)) << document["sources"].dump(1);
    } else if (ext == "sarif") {
      const json run = json::parse(o.out)["runs"][0];
      const json want = json::parse(expected);
      EXPECT_EQ(run["invocations"], want["invocations"]) << run["invocations"].dump(1);
      EXPECT_EQ(run["results"], want["results"]) << run["results"].dump(1);
    } else {
      EXPECT_EQ(o.out, expected);
    }
    std::vector<std::string> listings;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() == ".lst") listings.push_back(entry.path().stem().string());
    }
    std::sort(listings.begin(), listings.end());
    std::vector<std::string> listed(golden.listed.begin(), golden.listed.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listings, listed);
    for (const std::string& source : listed) {
      EXPECT_EQ(read_file(dir_ / (source + ".lst")), read_file(kCases / (source + ".lst")))
          << source;
    }
  }
};

// The classic output, which the structured records leave as it was.
TEST_F(FormatGoldenTest, Classic) {
  for (const GoldenRun& golden : kRuns) check(golden, kClassic);
}

// Disabled until the scanner gives every record its range: until then every
// range is 1:1-1:1 and no output but the classic one can match.
TEST_F(FormatGoldenTest, GnuPrettyJsonAndSarif) {
  for (const GoldenRun& golden : kRuns) {
    for (const Format& format : kOthers) check(golden, format);
  }
}

}  // namespace
