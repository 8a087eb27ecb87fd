/*
 * Feeds command lines to parse_options and compares the Options that come back with an expected
 * text, action or error. Accepted lines are folded into one string by a helper, so that a table of
 * cases can state each result briefly. Rejected lines are compared by their whole error text. The
 * last tests cover the argc/argv form and the choice of colour, whose environment values are
 * passed as arguments, so the real environment plays no part.
 */
#include "src/driver/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talint {
namespace {

// The vector parameter lets a test write its arguments as a braced list; the span made from it is
// needed only during the call.
Options parse(const std::vector<std::string_view>& args) { return parse_options(args); }

// The parts of a check that the cases below look at, in one line.
std::string summary(const Options& o) {
  // Indexed by the enumerator's number, so the names must stand in the order of OutputFormat: json
  // is 3 and kFormats[3] is "json". A format added in the middle of the enum needs its name at the
  // same place here.
  static constexpr const char* kFormats[] = {"classic", "gnu",    "pretty", "json",
                                             "sarif",   "github", "junit"};
  static constexpr const char* kColors[] = {"auto", "always", "never"};
  std::ostringstream s;
  s << kFormats[static_cast<int>(o.format)] << " color=" << kColors[static_cast<int>(o.color)];
  // These parts are added only when they differ from their defaults, so an expected text without
  // them also checks that they were left alone. Options not written here, such as jobs or fail_on,
  // go unnoticed by the table.
  if (o.no_listing) s << " no-listing";
  if (o.listing) s << " listing=" << *o.listing;
  if (o.stdin_name != "<stdin>") s << " stdin=" << o.stdin_name;
  // The brackets show where a name begins and ends, so that an empty argument still appears, as
  // "[]".
  for (const std::string& source : o.sources) s << " [" << source << "]";
  return s.str();
}

TEST(OptionsTest, ChecksAsTheOptionsSay) {
  struct Case {
    std::vector<std::string_view> args;
    const char* expected;
  };
  // Two rows are easily misread. In {"--listing", "-f", "a.src"} the listing takes "-f" as its
  // file name, so the format stays classic. In {"--color", "a.src"} the option takes no separate
  // value: it means always, and a.src remains a source.
  const Case cases[] = {
      // A lone source is today's command line.
      {{"prog.src"}, "classic color=auto [prog.src]"},
      {{"a.src", "b.src", "c.src"}, "classic color=auto [a.src] [b.src] [c.src]"},
      {{"-f", "gnu", "a.src"}, "gnu color=auto [a.src]"},
      {{"-fjson", "a.src"}, "json color=auto [a.src]"},
      {{"--format=sarif", "a.src"}, "sarif color=auto [a.src]"},
      {{"--format", "pretty", "a.src"}, "pretty color=auto [a.src]"},
      {{"--format=classic", "a.src"}, "classic color=auto [a.src]"},
      // Options may follow sources; the last of two wins.
      {{"a.src", "-f", "gnu", "-f", "json"}, "json color=auto [a.src]"},
      {{"--no-listing", "a.src", "b.src"}, "classic color=auto no-listing [a.src] [b.src]"},
      {{"--listing=out.lst", "a.src"}, "classic color=auto listing=out.lst [a.src]"},
      {{"--listing", "out.lst", "a.src"}, "classic color=auto listing=out.lst [a.src]"},
      {{"--listing=x.lst", "--no-listing", "a.src"}, "classic color=auto no-listing [a.src]"},
      {{"--no-listing", "--listing=x.lst", "a.src"}, "classic color=auto listing=x.lst [a.src]"},
      {{"-"}, "classic color=auto [-]"},
      {{"--stdin-name=buffer.src", "-", "a.src"},
       "classic color=auto stdin=buffer.src [-] [a.src]"},
      {{"--stdin-name", "b.src", "-"}, "classic color=auto stdin=b.src [-]"},
      {{"--listing=-", "-"}, "classic color=auto listing=- [-]"},
      {{"--color=always", "a.src"}, "classic color=always [a.src]"},
      {{"--color=never", "a.src"}, "classic color=never [a.src]"},
      {{"--color=auto", "a.src"}, "classic color=auto [a.src]"},
      {{"--color", "a.src"}, "classic color=always [a.src]"},
      // "--" ends the options; a value is taken whatever it looks like.
      {{"--", "-f", "--help", "-"}, "classic color=auto [-f] [--help] [-]"},
      {{"-f", "gnu", "--", "--"}, "gnu color=auto [--]"},
      {{"--listing", "-f", "a.src"}, "classic color=auto listing=-f [a.src]"},
      {{"./-name.src"}, "classic color=auto [./-name.src]"},
      {{""}, "classic color=auto []"},
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    // ASSERT ends the whole test at the first line that is not accepted, and prints the parser's
    // error to tell why.
    ASSERT_EQ(o.action, CommandAction::check) << c.expected << ": " << o.error;
    EXPECT_EQ(summary(o), c.expected);
    EXPECT_EQ(o.error, "");
  }
}

TEST(OptionsTest, HelpVersionAndTheClassicUsage) {
  // An empty command line is its own action, unlike {"--no-listing"}, which has an argument but no
  // source and is a bad usage.
  EXPECT_EQ(parse({}).action, CommandAction::classic_usage);
  // Help stops the parse where it is met: in "-hf" the h comes first, so the value "bogus" of f is
  // not judged, and "--bogus" after "--help" is not reported.
  for (auto args : std::vector<std::vector<std::string_view>>{
           {"-h"}, {"--help"}, {"a.src", "--help"}, {"-hf", "bogus"}, {"--help", "--bogus"}}) {
    EXPECT_EQ(parse(args).action, CommandAction::help) << args[0];
  }
  // Of --version and --help the first one given decides.
  EXPECT_EQ(parse({"--version"}).action, CommandAction::version);
  EXPECT_EQ(parse({"--version", "--help"}).action, CommandAction::version);
  EXPECT_EQ(version_text(), "talint 1.0\n");
  EXPECT_TRUE(help_text().starts_with("Usage: talint [OPTION]... [--] SOURCE...\n"));
}

// Every wrong command line gives one line on standard error, naming what is
// wrong; the first fault met is the one reported.
TEST(OptionsTest, WrongCommandLinesNameTheFault) {
  struct Case {
    std::vector<std::string_view> args;
    const char* expected;
  };
  // The message quotes the option as it was typed, "-f" or "--format". Format names are
  // case-sensitive, and an empty value after "=" counts as a missing one.
  const Case cases[] = {
      {{"--bogus", "a.src"}, "unknown option '--bogus'"},
      {{"--bogus=1", "a.src"}, "unknown option '--bogus'"},
      {{"-x", "a.src"}, "unknown option '-x'"},
      {{"-hx"}, nullptr},  // help comes first
      {{"-fgnux", "a.src"},
       "bad value 'gnux' for -f (classic, gnu, pretty, json, sarif, github or junit)"},
      {{"--format=xml", "a.src"},
       "bad value 'xml' for --format (classic, gnu, pretty, json, sarif, github or junit)"},
      {{"--format=GNU", "a.src"},
       "bad value 'GNU' for --format (classic, gnu, pretty, json, sarif, github or junit)"},
      {{"a.src", "-f"}, "option '-f' needs a value"},
      {{"a.src", "--format"}, "option '--format' needs a value"},
      {{"--format=", "a.src"}, "option '--format' needs a value"},
      {{"--listing=", "a.src"}, "option '--listing' needs a value"},
      {{"--stdin-name=", "-"}, "option '--stdin-name' needs a value"},
      {{"--color=red", "a.src"}, "bad value 'red' for --color (auto, always or never)"},
      {{"--color", "never", "a.src"}, nullptr},  // "never" is a source here
      {{"--no-listing=yes", "a.src"}, "option '--no-listing' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--no-listing"}, "no source given"},
      {{"--"}, "no source given"},
      {{"--listing=x.lst", "a.src", "b.src"}, "--listing writes the listing of one source, not 2"},
      {{"-", "a.src", "-"}, "'-' (standard input) given more than once"},
      {{"-j", "x", "a.src"}, "bad value 'x' for -j (1 to 256, or 0 for one per core)"},
      {{"--jobs=257", "a.src"}, "bad value '257' for --jobs (1 to 256, or 0 for one per core)"},
      {{"-j-1", "a.src"}, "bad value '-1' for -j (1 to 256, or 0 for one per core)"},
      {{"--statistics", "-f", "sarif", "a.src"},
       "--statistics is not for the sarif and junit formats"},
      {{"--fail-on=warnings", "a.src"},
       "bad value 'warnings' for --fail-on (error, warning or never)"},
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    // A null expectation asks only that the line is not a bad usage: "-hx" ends as help, while
    // "--color never a.src" is a check of two sources.
    if (!c.expected) {
      EXPECT_NE(o.action, CommandAction::bad_usage) << o.error;
      continue;
    }
    EXPECT_EQ(o.action, CommandAction::bad_usage) << c.expected;
    // The table holds only the middle of the message. "no source given" is thus compared as
    // "talint: no source given; see 'talint --help'" with a line end.
    EXPECT_EQ(o.error, "talint: " + std::string(c.expected) + "; see 'talint --help'\n");
    // Sources met before the fault must be dropped too, as in {"a.src", "-f"}, so a rejected line
    // leaves nothing to check.
    EXPECT_TRUE(o.sources.empty());
  }
}

TEST(OptionsTest, ArgvSkipsTheProgramName) {
  const char* argv[] = {"talint", "-f", "gnu", "a.src", nullptr};
  // The count of 4 covers the program's name and three arguments, and leaves out the closing null.
  EXPECT_EQ(summary(parse_options(4, argv)), "gnu color=auto [a.src]");
  // The same array with a count of 1 must give no arguments, which shows that the count and not
  // the null ends the reading.
  EXPECT_EQ(parse_options(1, argv).action, CommandAction::classic_usage);
}

TEST(OptionsTest, ColourFollowsTheModeTheTerminalAndTheEnvironment) {
  // An explicit mode overrides everything else: always colours despite NO_COLOR, a dumb terminal
  // and no terminal at all.
  EXPECT_TRUE(use_color(ColorMode::always, false, "1", "dumb"));
  EXPECT_FALSE(use_color(ColorMode::never, true, nullptr, "xterm"));
  EXPECT_TRUE(use_color(ColorMode::automatic, true, nullptr, "xterm"));
  EXPECT_TRUE(use_color(ColorMode::automatic, true, "", nullptr));  // empty NO_COLOR is unset
  // From here each case has one reason against colour, with the others in favour, so each
  // condition is tested by itself.
  EXPECT_FALSE(use_color(ColorMode::automatic, false, nullptr, "xterm"));
  EXPECT_FALSE(use_color(ColorMode::automatic, true, "1", "xterm"));
  EXPECT_FALSE(use_color(ColorMode::automatic, true, nullptr, "dumb"));
}

}  // namespace
}  // namespace talint
