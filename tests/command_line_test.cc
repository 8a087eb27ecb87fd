// Runs the built talint binary in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::read_file;
using talint_test::write_file;

constexpr const char* kBannerAndBlank = "<<<< Grammar checker for TALON--  talint 1.0 >>>>\n\n";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/talint-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `talint <args>` in the scratch folder; args are shell words.
  Outcome run(const std::string& args, const std::string& stdout_path = "out.txt") {
    std::string command = "cd '" + dir_.string() + "' && '" TALINT_BINARY "' " + args + " >" +
                          stdout_path + " 2>err.txt";
    int raw = std::system(command.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir_ / "out.txt"),
              read_file(dir_ / "err.txt")};
    fs::remove(dir_ / "out.txt");
    fs::remove(dir_ / "err.txt");
    return o;
  }

  fs::path dir_;
};

TEST_F(CommandLineTest, WrongArgumentCountPrintsUsage) {
  for (const char* args : {"", "a.src b.src"}) {
    write_file(dir_ / "a.src", "{ }");
    Outcome o = run(args);
    EXPECT_EQ(o.status, 1) << args;
    EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Usage: talint source\n");
    EXPECT_FALSE(fs::exists(dir_ / "a.lst"));
  }
}

TEST_F(CommandLineTest, MissingSourceOrDirectoryIsNotFound) {
  fs::create_directory(dir_ / "folder");
  for (const char* name : {"missing.src", "folder"}) {
    Outcome o = run(name);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Error: " + name + " not found.\n");
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing.lst"));
  EXPECT_FALSE(fs::exists(dir_ / "folder.lst"));
}

TEST_F(CommandLineTest, ListingThatCannotBeCreated) {
  write_file(dir_ / "p.src", "{ }");
  fs::create_directory(dir_ / "p.lst");
  Outcome o = run("p.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Error: p.lst cannot create.\n");
}

TEST_F(CommandLineTest, ListingIsNamedByWhatStandsBeforeTheFirstDot) {
  struct Case {
    const char* source;
    const char* listing;
  } cases[] = {{"prog", "prog.lst"},   {"prog.src", "prog.lst"}, {"prog.src.bak", "prog.lst"},
               {"./prog.src", ".lst"}, {"prog.", "prog.lst"},    {"sub/prog", "sub/prog.lst"}};
  fs::create_directory(dir_ / "sub");
  for (const Case& c : cases) {
    write_file(dir_ / c.source, "{ }");
    Outcome o = run(std::string("'") + c.source + "'");
    EXPECT_EQ(o.status, 0) << c.source;
    const std::string first_line = std::string("Source file = \"") + c.source + "\"\n";
    EXPECT_EQ(read_file(dir_ / c.listing).substr(0, first_line.size()), first_line) << c.source;
    fs::remove(dir_ / c.listing);
    fs::remove(dir_ / c.source);
  }
}

TEST_F(CommandLineTest, ListingIsWrittenBesideTheSourceName) {
  write_file(dir_ / "prog", "{ }");
  Outcome o = run("prog");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "\n\tNo error detected.\n");
  EXPECT_EQ(read_file(dir_ / "prog.lst").substr(0, 21), "Source file = \"prog\"\n");
}

TEST_F(CommandLineTest, RefusesToOverwriteTheSource) {
  const std::string text = "{ }";
  write_file(dir_ / "prog.lst", text);
  write_file(dir_ / "data.lst", text);
  fs::create_symlink("data.lst", dir_ / "data");  // another name for the same file
  write_file(dir_ / "hard.lst", text);
  fs::create_hard_link(dir_ / "hard.lst", dir_ / "hard");
  for (const char* name : {"prog.lst", "data", "hard"}) {
    Outcome o = run(name);
    EXPECT_EQ(o.status, 1) << name;
    std::string listing = std::string(name).substr(0, 4) + ".lst";
    EXPECT_EQ(o.out, kBannerAndBlank + ("Error: " + listing + " would overwrite the source.\n"));
    EXPECT_EQ(read_file(dir_ / listing), text);
  }
}

TEST_F(CommandLineTest, ExitStatusTellsWhetherErrorsWereFound) {
  write_file(dir_ / "bad.src", "{ }\n/* never closed");
  Outcome o = run("bad.src");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error bad.src 2 : Comment not closed. (line 2)\n"
                                                 "\n\t1 Error detected.\n"));
  EXPECT_EQ(o.err, "");
}

TEST_F(CommandLineTest, FailedWritesAreReportedNeverTakenForSuccess) {
  write_file(dir_ / "full.src", "{ }");
  fs::create_symlink("/dev/full", dir_ / "full.lst");
  Outcome listing = run("full.src");
  EXPECT_EQ(listing.status, 1);
  EXPECT_EQ(listing.err, "talint: cannot write full.lst: No space left on device\n");

  write_file(dir_ / "ok.src", "{ }");
  Outcome out = run("ok.src", "/dev/full");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "talint: cannot write standard output: No space left on device\n");
}

TEST_F(CommandLineTest, ClosedPipeIsReportedAndTheListingCompleted) {
  write_file(dir_ / "pipe.src", "{ }");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);  // nobody will read
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 1);
    std::FILE* err = std::fopen((dir_ / "err.txt").c_str(), "w");
    dup2(fileno(err), 2);
    if (chdir(dir_.c_str()) == 0) execl(TALINT_BINARY, "talint", "pipe.src", nullptr);
    _exit(127);
  }
  close(fds[1]);
  int raw = 0;
  waitpid(child, &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(read_file(dir_ / "err.txt"), "talint: cannot write standard output: Broken pipe\n");
  std::string listing = read_file(dir_ / "pipe.lst");
  EXPECT_EQ(listing.substr(listing.size() - 14), "    LIBRARY :\n");
}

}  // namespace
