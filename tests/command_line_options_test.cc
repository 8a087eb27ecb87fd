// The options of the command line, through the built binary: each row of
// `talint --help`, several sources, standard input and the exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/driver/options.h"
#include "tests/binary_run.h"
#include "tests/external_tools.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using talint_test::kBannerAndBlank;
using talint_test::kListingOfEmptyMain;
using talint_test::names_in;
using talint_test::Outcome;
using talint_test::read_file;
using talint_test::write_file;

// "x" is a syntax error at its first byte, where the main body's "{" must
// stand, so every format places it at 1:1; the check stops there, and the
// listing is that of an empty main body.
constexpr const char* kStray = "x\n";
constexpr const char* kStrayGnu = "a.src:1:1: error: syntax error (near x) [syntax]\n";
// "{ }" has nothing to report.
constexpr const char* kClean = "{ }\n";

std::string listing_of(const std::string& name) {
  return "Source file = \"" + name + "\"\n" + kListingOfEmptyMain;
}

class OptionsRunTest : public talint_test::BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    write_file(dir_ / "a.src", kStray);
    write_file(dir_ / "b.src", kClean);
  }
};

TEST_F(OptionsRunTest, HelpAndVersionGoToStandardOutput) {
  for (const char* args : {"-h", "--help", "a.src --help"}) {
    Outcome o = run(args);
    EXPECT_EQ(o.status, 0) << args;
    EXPECT_EQ(o.out, talint::help_text()) << args;
    EXPECT_EQ(o.err, "") << args;
  }
  Outcome o = run("--version");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "talint 1.0\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.lst"));
}

// One line on standard error, nothing on standard output, no listing.
TEST_F(OptionsRunTest, WrongCommandLineIsOneLineOnStandardError) {
  const struct {
    const char* args;
    const char* fault;
  } cases[] = {
      {"--bogus a.src", "unknown option '--bogus'"},
      {"-x a.src", "unknown option '-x'"},
      {"-f xml a.src",
       "bad value 'xml' for -f (classic, gnu, pretty, json, sarif, github or junit)"},
      {"--color=red -f pretty a.src", "bad value 'red' for --color (auto, always or never)"},
      {"a.src --format", "option '--format' needs a value"},
      {"--no-listing", "no source given"},
      {"--listing=x.lst a.src b.src", "--listing writes the listing of one source, not 2"},
      {"- a.src -", "'-' (standard input) given more than once"},
  };
  for (const auto& c : cases) {
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, 1) << c.args;
    EXPECT_EQ(o.out, "") << c.args;
    EXPECT_EQ(o.err, "talint: " + std::string(c.fault) + "; see 'talint --help'\n") << c.args;
  }
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"a.src", "b.src", "io"}));
}

// Every format reports the same diagnostic and writes the same listing.
TEST_F(OptionsRunTest, EachFormatAsAskedFor) {
  const std::string classic =
      kBannerAndBlank +
      std::string("Error a.src 1 : syntax error (near x)\n\n\t1 Error detected.\n");
  const std::string pretty = std::string(kStrayGnu) +
                             "    1 | x\n"
                             "      | ^\n"
                             "1 error and 0 warnings in 1 file\n";
  const struct {
    const char* args;
    std::string out;  // empty: a json or sarif document, looked at below
  } cases[] = {
      {"a.src", classic},
      {"-f classic a.src", classic},
      {"--format=classic a.src", classic},
      {"-f gnu a.src", kStrayGnu},
      {"-fgnu a.src", kStrayGnu},
      {"a.src --format gnu", kStrayGnu},
      {"-f pretty a.src", pretty},
      {"--format=json a.src", ""},
      {"--format=sarif a.src", ""},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "a.lst");
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, 2) << c.args;
    EXPECT_EQ(o.err, "") << c.args;
    EXPECT_EQ(read_file(dir_ / "a.lst"), listing_of("a.src")) << c.args;
    if (!c.out.empty()) {
      EXPECT_EQ(o.out, c.out) << c.args;
    } else if (std::string(c.args).find("json") != std::string::npos) {
      const json source = json::parse(o.out)["sources"][0];
      EXPECT_EQ(source["name"], "a.src");
      EXPECT_EQ(source["listing"], "a.lst");
      EXPECT_EQ(source["checked"], true);
      ASSERT_EQ(source["diagnostics"].size(), 1u);
      EXPECT_EQ(source["diagnostics"][0]["rule"], "syntax");
      EXPECT_EQ(source["diagnostics"][0]["classic_line"], 1);
      EXPECT_EQ(source["diagnostics"][0]["classic_message"], "syntax error (near x)");
    } else {
      const json run = json::parse(o.out)["runs"][0];
      ASSERT_EQ(run["results"].size(), 1u);
      EXPECT_EQ(run["results"][0]["ruleId"], "syntax");
      EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
                "a.src");
      EXPECT_EQ(run["invocations"][0]["executionSuccessful"], true);
    }
  }
}

// Sources are checked in turn, each with its own listing; one that cannot
// be opened is reported and the rest are still checked. Each summary names
// its source, and a total ends the run.
TEST_F(OptionsRunTest, SeveralSourcesAreCheckedInTurn) {
  Outcome o = run("a.src missing.src b.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error a.src 1 : syntax error (near x)\n"
                                                 "\n\t1 Error detected in a.src.\n"
                                                 "Error: missing.src not found.\n"
                                                 "\n\tNo error detected in b.src.\n"
                                                 "\n\tTotal: 1 Error detected in 1 of 3 "
                                                 "sources; 1 not checked.\n"));
  EXPECT_EQ(read_file(dir_ / "a.lst"), listing_of("a.src"));
  EXPECT_EQ(read_file(dir_ / "b.lst"), listing_of("b.src"));
  EXPECT_FALSE(fs::exists(dir_ / "missing.lst"));

  // 1 if any source could not be checked, else 2 if any had a diagnostic, else 0.
  const struct {
    const char* args;
    int status;
  } statuses[] = {
      {"b.src", 0},       {"b.src b.src", 0},       {"b.src a.src", 2},
      {"a.src b.src", 2}, {"b.src missing.src", 1}, {"-f json missing.src a.src", 1},
  };
  for (const auto& s : statuses) EXPECT_EQ(run(s.args).status, s.status) << s.args;

  Outcome gnu = run("-f gnu missing.src a.src");
  EXPECT_EQ(gnu.status, 1);
  EXPECT_EQ(gnu.out, kStrayGnu);
  EXPECT_EQ(gnu.err, "talint: missing.src: cannot open: No such file or directory\n");

  Outcome pretty = run("-f pretty b.src missing.src a.src b.src");
  EXPECT_EQ(pretty.err, "talint: missing.src: cannot open: No such file or directory\n");
  EXPECT_TRUE(pretty.out.ends_with("\n1 error and 0 warnings in 3 files\n")) << pretty.out;

  const json sources = json::parse(run("-f json a.src missing.src").out)["sources"];
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1], json::parse(R"({"name": "missing.src", "listing": null, "checked": false,
      "problem": "cannot open: No such file or directory", "diagnostics": []})"));

  const json run_log = json::parse(run("-f sarif a.src missing.src").out)["runs"][0];
  EXPECT_EQ(run_log["results"].size(), 1u);
  EXPECT_EQ(run_log["invocations"], json::parse(R"([{"executionSuccessful": false,
      "toolExecutionNotifications": [{"level": "error",
        "message": {"text": "cannot open: No such file or directory"},
        "locations": [{"physicalLocation": {"artifactLocation": {"uri": "missing.src"}}}]}]}])"));
}

// In a folder that takes no file, the listing cannot be created; without
// one the check goes through.
TEST_F(OptionsRunTest, NoListingChecksAReadOnlyCheckout) {
  const fs::path folder = dir_ / "checkout";
  fs::create_directory(folder);
  write_file(folder / "a.src", kStray);
  talint_test::RunAs as;
  as_unprivileged_user(as);
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

  Outcome refused = shell("\"$TALINT\" a.src", folder, as);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, kBannerAndBlank + std::string("Error: a.lst cannot create.\n"));

  Outcome o = shell("\"$TALINT\" --no-listing a.src", folder, as);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error a.src 1 : syntax error (near x)\n"
                                                 "\n\t1 Error detected.\n"));
  Outcome gnu = shell("\"$TALINT\" a.src -f gnu --no-listing", folder, as);
  EXPECT_EQ(gnu.status, 2);
  EXPECT_EQ(gnu.out, kStrayGnu);
  Outcome gnu_refused = shell("\"$TALINT\" -f gnu a.src", folder, as);
  EXPECT_EQ(gnu_refused.status, 1);
  EXPECT_EQ(gnu_refused.out, "");
  EXPECT_EQ(gnu_refused.err, "talint: a.src: cannot create the listing a.lst: Permission denied\n");
  const json source = json::parse(shell("\"$TALINT\" -f json --no-listing a.src", folder, as).out);
  EXPECT_EQ(source["sources"][0]["listing"], nullptr);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"a.src"});
}

// --listing=FILE is written like any listing: replaced only when complete,
// never over the source, never onto standard output.
TEST_F(OptionsRunTest, ListingNamedOnTheCommandLine) {
  fs::create_directory(dir_ / "out");
  write_file(dir_ / "out" / "x.lst", "an old listing\n");
  Outcome o = run("--listing=out/x.lst a.src");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(read_file(dir_ / "out" / "x.lst"), listing_of("a.src"));
  EXPECT_EQ(names_in(dir_ / "out"), std::vector<std::string>{"x.lst"});
  EXPECT_FALSE(fs::exists(dir_ / "a.lst"));

  Outcome json_run = run("-f json --listing out/y.lst b.src");
  EXPECT_EQ(json_run.status, 0);
  EXPECT_EQ(json::parse(json_run.out)["sources"][0]["listing"], "out/y.lst");
  EXPECT_EQ(read_file(dir_ / "out" / "y.lst"), listing_of("b.src"));

  Outcome self = run("--listing=a.src a.src");
  EXPECT_EQ(self.status, 1);
  EXPECT_EQ(self.out, kBannerAndBlank + std::string("Error: a.src would overwrite the source.\n"));
  EXPECT_EQ(read_file(dir_ / "a.src"), kStray);

  Outcome onto_output = run("--listing=out/x.lst a.src >>out/x.lst");
  EXPECT_EQ(onto_output.status, 1);
  EXPECT_EQ(onto_output.err, "talint: standard output is the listing out/x.lst\n");
  EXPECT_EQ(read_file(dir_ / "out" / "x.lst"), listing_of("a.src"));

  Outcome missing_folder = run("--listing=nowhere/x.lst b.src");
  EXPECT_EQ(missing_folder.status, 1);
  EXPECT_EQ(missing_folder.out,
            kBannerAndBlank + std::string("Error: nowhere/x.lst cannot create.\n"));
}

// "-" reads standard input, writes no listing unless --listing names one,
// and is shown as --stdin-name says.
TEST_F(OptionsRunTest, StandardInput) {
  Outcome o = run("- <a.src");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, kBannerAndBlank + std::string("Error <stdin> 1 : syntax error (near x)\n"
                                                 "\n\t1 Error detected.\n"));
  Outcome named = run("-f gnu --stdin-name=buffer.src - <a.src");
  EXPECT_EQ(named.out, "buffer.src:1:1: error: syntax error (near x) [syntax]\n");
  Outcome pretty = run("-f pretty - b.src <a.src");
  EXPECT_EQ(pretty.out,
            "<stdin>:1:1: error: syntax error (near x) [syntax]\n"
            "    1 | x\n"
            "      | ^\n"
            "1 error and 0 warnings in 2 files\n");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"a.src", "b.lst", "b.src", "io"}));

  Outcome listed = run("--listing=piped.lst --stdin-name=buffer.src - <b.src");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(read_file(dir_ / "piped.lst"), listing_of("buffer.src"));
  // Written in place, as this one is, the listing would destroy what is read.
  fs::create_symlink("b.src", dir_ / "link.lst");
  Outcome self = run("--listing=link.lst - <b.src");
  EXPECT_EQ(self.status, 1);
  EXPECT_EQ(self.out,
            kBannerAndBlank + std::string("Error: link.lst would overwrite the source.\n"));
  EXPECT_EQ(read_file(dir_ / "b.src"), kClean);
}

// "--" ends the options; a source named like an option is given after it or
// as ./-name.
TEST_F(OptionsRunTest, SourcesNamedLikeOptions) {
  write_file(dir_ / "-f.src", kClean);
  for (const char* args : {"-- -f.src", "./-f.src"}) {
    Outcome o = run(args);
    EXPECT_EQ(o.status, 0) << args << o.err;
    EXPECT_EQ(o.out, kBannerAndBlank + std::string("\n\tNo error detected.\n"));
  }
  EXPECT_EQ(read_file(dir_ / "-f.lst"), listing_of("./-f.src"));
}

// Colour in pretty: always, never, and auto, which colours a terminal unless
// NO_COLOR is set. `script` gives the run a terminal.
TEST_F(OptionsRunTest, ColourAsAskedForAndOnlyOnATerminal) {
  const std::string plain = std::string(kStrayGnu) +
                            "    1 | x\n"
                            "      | ^\n"
                            "1 error and 0 warnings in 1 file\n";
  EXPECT_EQ(run("-f pretty --color=never a.src").out, plain);
  EXPECT_EQ(run("-f pretty a.src").out, plain);
  EXPECT_EQ(run("-f pretty --color=auto a.src").out, plain);
  const std::string colored = run("-f pretty --color=always a.src").out;
  EXPECT_TRUE(colored.starts_with("\33[01m\33[Ka.src:1:1:\33[m\33[K \33[01;31m\33[Kerror: "))
      << colored;
  // Colour belongs to pretty alone.
  EXPECT_EQ(run("-f gnu --color=always a.src").out, kStrayGnu);

  TALINT_REQUIRE_TOOL(talint_test::have_command("script"), "script (util-linux)");
  const std::string on_terminal =
      "TERM=xterm script -qec '\"$TALINT\" -f pretty --no-listing a.src' /dev/null";
  Outcome terminal = shell("unset NO_COLOR; " + on_terminal);
  EXPECT_NE(terminal.out.find("\33[01;31m"), std::string::npos) << terminal.out;
  Outcome no_color = shell("NO_COLOR=1 " + on_terminal);
  EXPECT_NE(no_color.out.find("error: syntax error"), std::string::npos) << no_color.out;
  EXPECT_EQ(no_color.out.find("\33["), std::string::npos) << no_color.out;
}

}  // namespace

// A file name is shown with its control bytes as "<0a>", in every format and
// in every message about it: a line end in it writes no line of its own,
// an escape sequence reaches no terminal. The file itself keeps its name.
TEST_F(OptionsRunTest, NamesShowTheirControlBytesEscaped) {
  const std::string raw = "n\n\x1b]0;t\x07.src";
  const std::string shown = "n<0a><1b>]0;t<07>.src";
  write_file(dir_ / raw, kStray);
  const std::string name = "\"$(printf 'n\\n\\033]0;t\\007.src')\"";  // the raw name, for sh
  const std::string gnu = shown + ":1:1: error: syntax error (near x) [syntax]\n";
  const struct {
    std::string args;
    std::string out;
  } cases[] = {
      {name, kBannerAndBlank + ("Error " + shown + " 1 : syntax error (near x)\n") +
                 "\n\t1 Error detected.\n"},
      {"-f gnu " + name, gnu},
      {"-f pretty --color=always " + name, ""},
      {"-f pretty " + name, gnu + "    1 | x\n      | ^\n1 error and 0 warnings in 1 file\n"},
      {"-f gnu --stdin-name=\"$(printf 'p\\r\\nq')\" - <a.src",
       "p<0d><0a>q:1:1: error: syntax error (near x) [syntax]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, 2);
    if (!c.out.empty()) {
      EXPECT_EQ(o.out, c.out);
    } else {  // the colours' own sequences, and not one from the name
      EXPECT_NE(o.out.find(shown), std::string::npos) << o.out;
      EXPECT_EQ(o.out.find_first_of("\a\r"), std::string::npos) << o.out;
      EXPECT_EQ(o.out.find("\x1b]"), std::string::npos) << o.out;
    }
  }
  EXPECT_EQ(read_file(dir_ / "n\n\x1b]0;t\x07.lst"), listing_of(shown));

  const json source = json::parse(run("-f json " + name).out)["sources"][0];
  EXPECT_EQ(source["name"], shown);
  EXPECT_EQ(source["listing"], "n<0a><1b>]0;t<07>.lst");
  const json run_log = json::parse(run("-f sarif " + name).out)["runs"][0];
  EXPECT_EQ(run_log["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
            "n%0A%1B%5D0%3Bt%07.src");

  // A name that cannot be checked, and an argument that is no option.
  const std::string missing = "\"$(printf 'm\\nx.src')\"";
  EXPECT_EQ(run(missing).out, kBannerAndBlank + std::string("Error: m<0a>x.src not found.\n"));
  EXPECT_EQ(run("-f gnu " + missing).err,
            "talint: m<0a>x.src: cannot open: No such file or directory\n");
  EXPECT_EQ(run("--diff " + missing).err,
            "talint: cannot read m<0a>x.src: No such file or directory\n");
  EXPECT_EQ(run("\"$(printf -- '--bo\\033[2Jgus')\" a.src").err,
            "talint: unknown option '--bo<1b>[2Jgus'; see 'talint --help'\n");
}

// A syntax error's token shows its control bytes and the bytes that are no
// UTF-8 escaped wherever the output is no classic line: there, as ever, the
// token's bytes stand as they are.
TEST_F(OptionsRunTest, TokensShowTheirControlAndInvalidBytesOutsideClassic) {
  write_file(dir_ / "u.src", "int \xc3\xa4;\n");  // the scanner stops after the first byte
  write_file(dir_ / "e.src", "{ \x1b }\n");
  EXPECT_EQ(run("-f gnu u.src").out,
            "u.src:1:5: error: syntax error (near <c3>) [syntax]\n"
            "u.src:1:5: note: expected a name\n"
            "u.src:1:5: note: the check stopped here; the rest of line 1 was not checked\n");
  EXPECT_EQ(run("-f gnu e.src").out, "e.src:1:3: error: syntax error (near <1b>) [syntax]\n");
  EXPECT_EQ(json::parse(run("-f json u.src").out)["sources"][0]["diagnostics"][0]["message"],
            "syntax error (near <c3>)");
  EXPECT_EQ(run("e.src").out, kBannerAndBlank + std::string("Error e.src 1 : syntax error (near "
                                                            "\x1b)\n\n\t1 Error detected.\n"));
}
