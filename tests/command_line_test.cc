// Runs the built talint binary in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::kBannerAndBlank;
using talint_test::Outcome;
using talint_test::read_file;
using talint_test::write_file;

using CommandLineTest = talint_test::BinaryTest;

TEST_F(CommandLineTest, NoArgumentPrintsUsage) {
  // A source lies in the folder although the run gets no name, so the check for a.lst below would
  // notice a run that picked up a file by itself.
  write_file(dir_ / "a.src", "{ }");
  Outcome o = run("");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Usage: talint source\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.lst"));
}

TEST_F(CommandLineTest, MissingSourceIsNotFound) {
  Outcome o = run("missing.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Error: missing.src not found.\n");
  EXPECT_FALSE(fs::exists(dir_ / "missing.lst"));
}

TEST_F(CommandLineTest, ListingThatCannotBeCreated) {
  write_file(dir_ / "p.src", "{ }");
  // A folder already holding the listing's name makes opening it for writing fail for root as
  // well, which permission bits would not do.
  fs::create_directory(dir_ / "p.lst");
  Outcome o = run("p.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Error: p.lst cannot create.\n");
}

TEST_F(CommandLineTest, ListingIsWrittenBesideTheSourceName) {
  // The name has no extension, so ".lst" is appended here, where "p.src" has its extension
  // replaced.
  write_file(dir_ / "prog", "{ }");
  Outcome o = run("prog");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "\n\tNo error detected.\n");
  // 21 is the length of the expected first line: 14 characters up to the opening quote, 6 for the
  // quoted name and the newline. The rest of the listing is left open.
  EXPECT_EQ(read_file(dir_ / "prog.lst").substr(0, 21), "Source file = \"prog\"\n");
}

TEST_F(CommandLineTest, RefusesToOverwriteTheSource) {
  const std::string text = "{ }";
  // "prog.lst" is its own listing name, so source and listing coincide without any link.
  write_file(dir_ / "prog.lst", text);
  write_file(dir_ / "data.lst", text);
  fs::create_symlink("data.lst", dir_ / "data");  // another name for the same file
  write_file(dir_ / "hard.lst", text);
  // A hard link has no target to resolve: "hard" and "hard.lst" are two equal names of one file,
  // so comparing names or resolved paths would not reveal the clash; the identity of the file
  // does.
  fs::create_hard_link(dir_ / "hard.lst", dir_ / "hard");
  for (const char* name : {"prog.lst", "data", "hard"}) {
    Outcome o = run(name);
    EXPECT_EQ(o.status, 1) << name;
    // The three names share a stem of four letters, so "prog.lst" gives "prog.lst" and "data"
    // gives "data.lst".
    std::string listing = std::string(name).substr(0, 4) + ".lst";
    EXPECT_EQ(o.out, kBannerAndBlank + ("Error: " + listing + " would overwrite the source.\n"));
    // Read through the listing's name, the text must be the source's own: the refusal has to come
    // before the listing is opened for writing, since that would already empty the file.
    EXPECT_EQ(read_file(dir_ / listing), text);
  }
}

TEST_F(CommandLineTest, ExitStatusTellsWhetherErrorsWereFound) {
  write_file(dir_ / "bad.src", "{ }\n/* never closed");
  Outcome o = run("bad.src");
  // Status 2 means that the check ran and found something; 1 is kept for runs that could not do
  // their work, as in the tests above, and 0 for a source without errors.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error bad.src 2 : Comment not closed. (line 2)\n"
                                                 "\n\t1 Error detected.\n"));
  EXPECT_EQ(o.err, "");
}

TEST_F(CommandLineTest, FailedWritesAreReportedNeverTakenForSuccess) {
  write_file(dir_ / "full.src", "{ }");
  // /dev/full can be opened like an ordinary file but refuses what is written with "No space left
  // on device". Creating the listing therefore succeeds, and the failure shows up only when its
  // text is written out.
  fs::create_symlink("/dev/full", dir_ / "full.lst");
  Outcome listing = run("full.src");
  EXPECT_EQ(listing.status, 1);
  EXPECT_EQ(listing.err, "talint: cannot write full.lst: No space left on device\n");

  write_file(dir_ / "ok.src", "{ }");
  // The shell reads the redirection as part of the argument text. This time the listing can be
  // written and standard output is the one that fails.
  Outcome out = run("ok.src >/dev/full");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "talint: cannot write standard output: No space left on device\n");
}

TEST_F(CommandLineTest, ClosedPipeIsReportedAndTheListingCompleted) {
  write_file(dir_ / "pipe.src", "{ }");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // This has to happen before the fork, so that neither process holds a read end. With one still
  // open, the short output would fit in the pipe's buffer and the write would succeed.
  close(fds[0]);  // nobody will read
  pid_t child = fork();
  if (child == 0) {
    // Descriptors 1 and 2 are replaced before the exec, which keeps them open for talint.
    dup2(fds[1], 1);
    std::FILE* err = std::fopen((dir_ / "err.txt").c_str(), "w");
    dup2(fileno(err), 2);
    if (chdir(dir_.c_str()) == 0) execl(TALINT_BINARY, "talint", "pipe.src", nullptr);
    // Reached when chdir or execl failed; 127 then fails the status check in the parent. _exit
    // leaves out the exit handlers and the buffered output that the child inherited from the test
    // program.
    _exit(127);
  }
  close(fds[1]);
  int raw = 0;
  waitpid(child, &raw, 0);
  // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. A normal
  // exit shows that talint outlived it and could report the error.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(read_file(dir_ / "err.txt"), "talint: cannot write standard output: Broken pipe\n");
  std::string listing = read_file(dir_ / "pipe.lst");
  // The last 14 characters are the whole last line: 4 spaces, "LIBRARY", " :" and the newline.
  // Finding it shows that the listing went on to its end despite the failed output.
  EXPECT_EQ(listing.substr(listing.size() - 14), "    LIBRARY :\n");
}

// Closed standard streams are reopened on /dev/null, so neither the source
// nor the listing takes their place and no diagnostic reaches the listing.
TEST_F(CommandLineTest, ClosedStandardStreamsStayOutOfTheListing) {
  // This source gives two diagnostics, an undefined x and an unused g, so there is text that could
  // stray into the listing.
  write_file(dir_ / "many.src", "int g; { x = 1; }");
  const std::string listing =
      "Source file = \"many.src\"\n"
      "================== constant definitions ======================\n"
      "    no constants\n"
      "\n"
      "=============== global variable definitions ==================\n"
      "    GLOBAL : g\n"
      "\n"
      "================== prototype definitions =====================\n"
      "    no prototypes\n"
      "\n"
      "================== function definitions ======================\n"
      "function : <<<main>>>\n"
      "\n"
      "==================== total definitions =======================\n"
      "    GLOBAL : g\n"
      "    LIBRARY :\n"
      "### UNUSED GLOBAL : g\n";
  const std::string out = std::string(kBannerAndBlank) +
                          "Error many.src 1 : Undefined variable. (x)\n"
                          "Error many.src 1 : Global variable never used. (g)\n"
                          "\n\t2 Errors detected.\n";
  // A newly opened file gets the lowest free descriptor. With ">&-" that would be 1, and whatever
  // is printed would land in that file; with "<&- >&-" the source could take 0 and the listing 1.
  // Hence the combinations.
  struct Case {
    const char* closing;
    bool output_open;
  } cases[] = {{"<&-", true},      {">&-", false},          {"2>&-", true},
               {"<&- >&-", false}, {"<&- >&- 2>&-", false}, {">&- 2>&-", false}};
  for (const Case& c : cases) {
    // Without this, a listing left by the round before could pass for this one's.
    fs::remove(dir_ / "many.lst");
    Outcome o = run(std::string("many.src ") + c.closing);
    EXPECT_EQ(o.status, 2) << c.closing;
    EXPECT_EQ(read_file(dir_ / "many.lst"), listing) << c.closing;
    // With standard output closed there is nothing to capture, yet status and listing must be the
    // same as in the other cases.
    EXPECT_EQ(o.out, c.output_open ? out : "") << c.closing;
  }
}

// `talint demo.src > demo.lst` would write the banner and the diagnostics
// over the listing: refused before a byte is written to either.
TEST_F(CommandLineTest, RefusesStandardOutputOntoTheListing) {
  fs::create_directory(dir_ / "sub");
  write_file(dir_ / "sub" / "demo.src", "{ x; }");
  // With ">" the shell empties the listing before talint starts, so "" is all that can be kept;
  // with ">>" the old text must survive. The alias reaches the same file under another name.
  struct Case {
    const char* redirect;
    const char* before;  // the listing's text before the run, empty after `>`
  } cases[] = {{">sub/demo.lst", ""},
               {">>sub/demo.lst", "an old listing\n"},
               {">>sub/alias", "an old listing\n"}};
  fs::create_symlink("demo.lst", dir_ / "sub" / "alias");
  for (const Case& c : cases) {
    // Written anew for each case, as the ">" case leaves it empty.
    write_file(dir_ / "sub" / "demo.lst", "an old listing\n");
    Outcome o = run(std::string("sub/demo.src ") + c.redirect);
    EXPECT_EQ(o.status, 1) << c.redirect;
    EXPECT_EQ(o.err, "talint: standard output is the listing sub/demo.lst\n") << c.redirect;
    EXPECT_EQ(read_file(dir_ / "sub" / "demo.lst"), c.before) << c.redirect;
  }

  // Both onto /dev/null harm nothing.
  fs::remove(dir_ / "sub" / "demo.lst");
  // Listing and standard output are one file here too, but a device that keeps nothing, so the run
  // goes ahead; status 2 comes from the diagnostics of "{ x; }".
  fs::create_symlink("/dev/null", dir_ / "sub" / "demo.lst");
  Outcome o = run("sub/demo.src >/dev/null");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "");
}

}  // namespace
