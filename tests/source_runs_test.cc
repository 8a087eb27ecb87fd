// Runs over many sources, through the built binary: folders as sources,
// several sources at once (-j), and what is shown of them (--statistics,
// --quiet, the classic total line).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::kBannerAndBlank;
using talint_test::Outcome;
using talint_test::read_file;
using talint_test::write_file;

constexpr const char* kClean = "{ }\n";
constexpr const char* kStray = "x\n";                    // a syntax error, line 1
constexpr const char* kFaulty = "int g;\n{ x = 1; }\n";  // undefined (line 2), unused-global (3)

using SourceRunsTest = talint_test::BinaryTest;

std::vector<std::string> json_names(const std::string& out) {
  std::vector<std::string> names;
  const nlohmann::json doc = nlohmann::json::parse(out);
  for (const auto& source : doc["sources"]) names.push_back(source["name"]);
  return names;
}

// Every *.src below the folder, sorted, with its listing beside it; hidden
// files and folders are passed over, and no symbolic link leads out.
TEST_F(SourceRunsTest, AFolderIsEverySourceBelowIt) {
  fs::create_directories(dir_ / "top" / "sub");
  fs::create_directories(dir_ / "top" / ".git");
  fs::create_directories(dir_ / "outside");
  write_file(dir_ / "top" / "b.src", kClean);
  write_file(dir_ / "top" / "a.src", kClean);
  write_file(dir_ / "top" / "sub" / "c.src", kClean);
  write_file(dir_ / "top" / "notes.txt", kClean);
  write_file(dir_ / "top" / ".git" / "h.src", kClean);
  write_file(dir_ / "top" / ".h.src", kClean);
  write_file(dir_ / "outside" / "o.src", kClean);
  fs::create_directory(dir_ / "top" / "d.src");  // a folder, walked like any other
  write_file(dir_ / "top" / "d.src" / "e.src", kClean);
  fs::create_symlink("a.src", dir_ / "top" / "in.src");
  fs::create_symlink("../outside/o.src", dir_ / "top" / "out.src");
  fs::create_symlink("../outside", dir_ / "top" / "outdir");
  fs::create_symlink("missing.src", dir_ / "top" / "dangling.src");

  const std::vector<std::string> expected = {"top/a.src", "top/b.src", "top/d.src/e.src",
                                             "top/in.src", "top/sub/c.src"};
  for (const char* args : {"top", "top/", "-j 4 top"}) {
    const Outcome o = run(std::string("-f json --no-listing ") + args);
    EXPECT_EQ(o.status, 0) << args << o.err;
    EXPECT_EQ(json_names(o.out), expected) << args;
  }
  const Outcome o = run("-q top");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "\n\tTotal: No error detected in 5 sources.\n");
  EXPECT_TRUE(fs::exists(dir_ / "top" / "sub" / "c.lst"));
  EXPECT_FALSE(fs::exists(dir_ / "top" / ".git" / "h.lst"));
  EXPECT_FALSE(fs::exists(dir_ / "outside" / "o.lst"));
}

// The sources come in the order of their whole paths' bytes, where a folder's
// name is followed by its slash: "a.src" before "a/x.src", which is before
// "a0.src".
TEST_F(SourceRunsTest, SourcesComeInTheOrderOfTheirPaths) {
  for (const char* folder : {"a", "a-b", "b", "b.c", "b/c"}) {
    fs::create_directories(dir_ / "class" / folder);
  }
  for (const char* source : {"a/x.src", "a.src", "a-b/y.src", "a0.src", "b.c/e.src", "b/c/d.src"}) {
    write_file(dir_ / "class" / source, kClean);
  }
  const std::vector<std::string> expected = {"class/a-b/y.src", "class/a.src",
                                             "class/a/x.src",   "class/a0.src",
                                             "class/b.c/e.src", "class/b/c/d.src"};
  for (const char* jobs : {"-j 1", "-j 3"}) {
    const Outcome o = run(std::string("-f json --no-listing class ") + jobs);
    EXPECT_EQ(json_names(o.out), expected) << jobs;
  }
}

TEST_F(SourceRunsTest, AFolderWithoutSourcesIsAFault) {
  fs::create_directories(dir_ / "empty" / ".hidden");
  write_file(dir_ / "empty" / "readme.txt", "");
  write_file(dir_ / "empty" / ".hidden" / "h.src", kClean);
  write_file(dir_ / "b.src", kClean);
  Outcome o = run("empty");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error: empty holds no source (*.src).\n"));
  o = run("-f gnu empty b.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "talint: empty: a folder that holds no source (*.src)\n");
  o = run("-f json empty");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(nlohmann::json::parse(o.out)["sources"][0]["problem"],
            "a folder that holds no source (*.src)");
}

// The same bytes, the same listings and the same status whatever the number
// of workers, in every format, with sources that cannot be read among them.
TEST_F(SourceRunsTest, JobsChangeNothingButTheSpeed) {
  std::string sources;
  for (int i = 0; i < 60; ++i) {
    const std::string name = "s" + std::to_string(i) + ".src";
    write_file(dir_ / name, i % 3 == 0 ? kClean : i % 3 == 1 ? kStray : kFaulty);
    sources += name + (i == 30 ? " missing.src - " : " ");
  }
  write_file(dir_ / "stdin.txt", kFaulty);
  for (const char* format : {"classic", "gnu", "github", "pretty", "json", "sarif"}) {
    for (const char* extra : {"", " --statistics -q"}) {
      if (std::string(format) == "sarif" && *extra) continue;
      const std::string args = std::string("-f ") + format + extra + " " + sources + "<stdin.txt";
      const Outcome one = run("-j 1 " + args);
      const std::string listing = read_file(dir_ / "s31.lst");
      fs::remove(dir_ / "s31.lst");
      // Three workers check five sources in a row each; eight, one.
      for (const char* jobs : {"-j 3 ", "-j 8 "}) {
        const Outcome many = run(jobs + args);
        EXPECT_EQ(one.status, 1) << args;
        EXPECT_EQ(many.status, one.status) << jobs << args;
        EXPECT_EQ(many.out, one.out) << jobs << args;
        EXPECT_EQ(many.err, one.err) << jobs << args;
        EXPECT_EQ(read_file(dir_ / "s31.lst"), listing) << jobs << args;
        fs::remove(dir_ / "s31.lst");
      }
    }
  }
}

// Enough sources for the workers to run ahead of the reporting as far as
// they may, and wait for it.
TEST_F(SourceRunsTest, WorkersFarAheadStillReportInOrder) {
  fs::create_directories(dir_ / "class");
  for (int i = 0; i < 700; ++i) {
    const fs::path folder = dir_ / "class" / ("s" + std::to_string(i));
    fs::create_directory(folder);
    write_file(folder / "prog.src", i % 3 == 0 ? kClean : i % 3 == 1 ? kStray : kFaulty);
  }
  for (const char* format : {"classic", "gnu", "json"}) {
    const std::string args = std::string(" -f ") + format + " class";
    const Outcome one = run("-j 1" + args);
    const std::string listing = read_file(dir_ / "class" / "s698" / "prog.lst");
    fs::remove(dir_ / "class" / "s698" / "prog.lst");
    const Outcome many = run("-j 2" + args);
    EXPECT_EQ(one.status, 2) << format;
    EXPECT_EQ(many.status, one.status) << format;
    EXPECT_EQ(many.out, one.out) << format;
    EXPECT_EQ(read_file(dir_ / "class" / "s698" / "prog.lst"), listing) << format;
  }
  // Output into one of the listings is refused before anything is written.
  const Outcome onto = run("-j 2 class >>class/s650/prog.lst");
  EXPECT_EQ(onto.status, 1);
  EXPECT_EQ(onto.err, "talint: standard output is the listing class/s650/prog.lst\n");
}

TEST_F(SourceRunsTest, StatisticsQuietAndTheTotalLine) {
  write_file(dir_ / "a.src", kStray);
  write_file(dir_ / "b.src", kClean);
  write_file(dir_ / "w.src", kFaulty);
  write_file(dir_ / "w2.src", kFaulty);
  const std::string table =
      "\n"
      "rule                      count    sources\n"
      "undefined                     2          2\n"
      "unused-global                 2          2\n"
      "syntax                        1          1\n";
  const std::string w_lines =
      "Error w.src 2 : Undefined variable. (x)\n"
      "Error w.src 3 : Global variable never used. (g)\n"
      "\n\t2 Errors detected in w.src.\n";
  const struct {
    const char* args;
    std::string out;
  } cases[] = {
      {"-q b.src w.src", w_lines + "\n\tTotal: 2 Errors detected in 1 of 2 sources.\n"},
      {"-q b.src", ""},
      {"-q --ignore=error b.src a.src", "\n\tTotal: No error detected in 2 sources.\n"},
      {"--statistics --no-listing -q -f gnu a.src b.src w.src w2.src",
       "a.src:1:1: error: syntax error (near x) [syntax]\n"
       "w.src:2:3: error: Undefined variable. (x) [undefined]\n"
       "w.src:1:5: warning: Global variable never used. (g) [unused-global]\n"
       "w2.src:2:3: error: Undefined variable. (x) [undefined]\n"
       "w2.src:1:5: warning: Global variable never used. (g) [unused-global]\n" +
           table},
      {"--statistics --ignore=syntax,unused-global -f gnu b.src",
       "\nrule                      count    sources\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.out, c.out) << c.args;
    EXPECT_EQ(o.err, "") << c.args;
  }
  const Outcome json = run("--statistics -f json -q a.src b.src w.src");
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["sources"].size(), 2u);  // b.src has nothing to show
  EXPECT_EQ(doc["statistics"], nlohmann::json::parse(R"([
      {"rule": "syntax", "count": 1, "sources": 1},
      {"rule": "undefined", "count": 1, "sources": 1},
      {"rule": "unused-global", "count": 1, "sources": 1}])"));
}

}  // namespace
