/*
 * Checks the workflow commands at two levels: the two escaping functions on their own, then whole
 * output collected in a string and compared byte for byte. The whole-output tests start from the
 * shared four_sources() fixture, and the last one changes a copy of one source to give it a name
 * full of command syntax and control bytes.
 */
#include "src/format/github.h"

#include <gtest/gtest.h>

#include "tests/format_fixtures.h"

namespace talint {
namespace {

using talint_test::four_sources;

// The percent sign has to be escaped along with the line ends: "%0A" typed in a message becomes
// "%250A", which a runner decodes back to those three characters and not to a line feed. Colons
// and commas may stay in data, but in a property they would end the value too early.
TEST(GithubTest, EscapesDataAndPropertiesByTheWorkflowCommandRules) {
  const struct {
    std::string_view text, data, property;
  } cases[] = {
      {"plain text", "plain text", "plain text"},
      {"100%", "100%25", "100%25"},
      {"%0A stays text", "%250A stays text", "%250A stays text"},
      {"a\r\nb", "a%0D%0Ab", "a%0D%0Ab"},
      {"dir:a,b.src", "dir:a,b.src", "dir%3Aa%2Cb.src"},
      {"::error::forged", "::error::forged", "%3A%3Aerror%3A%3Aforged"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(github_data(c.text), c.data) << c.text;
    EXPECT_EQ(github_property(c.text), c.property) << c.text;
  }
}

// An unchecked source has no position, so its command carries just file and title. A note with a
// range shows where it starts, as in "1:5: note:", while one without shows "note:" alone.
TEST(GithubTest, OneCommandPerDiagnosticWithItsNotes) {
  std::string out;
  TextSink sink = sink_to_memory(out);
  for (const SourceResult& source : four_sources()) write_github(source, sink);
  EXPECT_EQ(out,
            "::error file=prog.src,line=3,col=20,endLine=3,endColumn=24,title=undefined::"
            "Undefined variable. (totl)%0Anote: did you mean 'total'?\n"
            "::error file=prog.src,line=6,col=1,endLine=7,endColumn=1,title=unclosed-comment::"
            "Comment not closed. (line 6)\n"
            "::warning file=prog.src,line=1,col=12,endLine=1,endColumn=17,title=unused-global::"
            "Global variable never used. (spare)\n"
            "::error file=sub/b.src,line=1,col=8,endLine=1,endColumn=9,title=redeclared::"
            "Variable redeclaration. (n)%0A1:5: note: first declared here\n"
            "::error file=sub/b.src,line=2,col=12,endLine=2,endColumn=13,title=syntax::"
            "syntax error (near x)%0Anote: expected ';'\n"
            "::error file=missing.src,title=talint::cannot open: No such file or directory\n"
            "::error file=<stdin>,line=1,col=3,endLine=1,endColumn=4,title=undefined::"
            "Undefined variable. (x)\n"
            "::error file=<stdin>,line=2,col=1,endLine=2,endColumn=1,title=syntax::"
            "syntax error (near end of input)\n");
}

// A name cannot end a command early, start another, or reach the terminal.
TEST(GithubTest, ANameForgesNoCommand) {
  // Cut down to one record without notes, so that the name is the one unusual input.
  SourceResult source = four_sources()[1];
  source.name = "x,line=1::evil\n::error file=y\x1b]0;t\x07.src";
  source.records.resize(1);
  source.records[0].notes.clear();
  std::string out;
  TextSink sink = sink_to_memory(out);
  write_github(source, sink);
  // The line feed in the name shows as <0a> and not as %0A, which a runner would decode back to a
  // line end.
  EXPECT_EQ(out,
            "::error file=x%2Cline=1%3A%3Aevil<0a>%3A%3Aerror file=y<1b>]0;t<07>.src,line=1,col=8,"
            "endLine=1,endColumn=9,title=redeclared::Variable redeclaration. (n)\n");
}

}  // namespace
}  // namespace talint
