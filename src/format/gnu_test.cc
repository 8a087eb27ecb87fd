/*
 * Checks the gnu output against one expected text, written first in a single call for all sources
 * and then source by source, and finally through Vim as a real reader of the format. The Vim test
 * passes the output through files in a scratch folder: Vim loads it as a quickfix list and writes
 * the parsed entries back for comparison.
 */
#include "src/format/gnu.h"

#include <gtest/gtest.h>

#include "tests/external_tools.h"
#include "tests/format_fixtures.h"

namespace talint {
namespace {

using talint_test::four_sources;

// The fixture's missing.src has no line here: write_gnu goes through a source's records, and a
// source that could not be opened has none. A hint without a range repeats the place of its
// diagnostic, as at 3:20, while the redeclaration's note has its own, 1:5.
constexpr const char* kExpected =
    "prog.src:3:20: error: Undefined variable. (totl) [undefined]\n"
    "prog.src:3:20: note: did you mean 'total'?\n"
    "prog.src:6:1: error: Comment not closed. (line 6) [unclosed-comment]\n"
    "prog.src:1:12: warning: Global variable never used. (spare) [unused-global]\n"
    "sub/b.src:1:8: error: Variable redeclaration. (n) [redeclared]\n"
    "sub/b.src:1:5: note: first declared here\n"
    "sub/b.src:2:12: error: syntax error (near x) [syntax]\n"
    "sub/b.src:2:12: note: expected ';'\n"
    "<stdin>:1:3: error: Undefined variable. (x) [undefined]\n"
    "<stdin>:2:1: error: syntax error (near end of input) [syntax]\n";

TEST(GnuTest, OneLinePerDiagnosticAndNote) {
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_gnu(four_sources(), sink);
  }
  EXPECT_EQ(out, kExpected);

  // Source by source, the lines are the same.
  std::string each;
  // A fresh sink for each source appends to the same string, so nothing may depend on state kept
  // between calls.
  for (const SourceResult& source : four_sources()) {
    TextSink sink = sink_to_memory(each);
    write_gnu(source, sink);
  }
  EXPECT_EQ(each, kExpected);
}

// Vim's default errorformat reads every line as an entry with its file, line
// and column, and the rest as its text.
TEST(GnuTest, FillsVimsQuickfixListWithTheDefaultErrorformat) {
  TALINT_REQUIRE_TOOL(talint_test::have_command("vim"), "vim");
  talint_test::ScratchFolder scratch;
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_gnu(four_sources(), sink);
  }
  talint_test::write_file(scratch.path / "gnu.txt", out);
  std::string log;
  // "-u NONE -i NONE" keeps the user's own Vim settings out, and "set errorformat&" restores the
  // built-in default. cgetfile fills the list without jumping to the first entry, so the named
  // sources need not exist in the folder.
  const int status = talint_test::run_shell(
      "cd '" + scratch.path.string() +
          "' && vim -es -N -u NONE -i NONE -c 'set errorformat&' -c 'cgetfile gnu.txt' "
          "-c \"call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . '|' . e.lnum . '|' "
          ". e.col . '|' . e.valid . '|' . e.text}), 'quickfix.txt')\" -c 'qa!'",
      log);
  ASSERT_EQ(status, 0) << log;
  // The fields are file, line, column, valid flag and text. A flag of 1 means that the line
  // matched the errorformat, and the text keeps the space that followed the last colon.
  EXPECT_EQ(talint_test::read_file(scratch.path / "quickfix.txt"),
            "prog.src|3|20|1| error: Undefined variable. (totl) [undefined]\n"
            "prog.src|3|20|1| note: did you mean 'total'?\n"
            "prog.src|6|1|1| error: Comment not closed. (line 6) [unclosed-comment]\n"
            "prog.src|1|12|1| warning: Global variable never used. (spare) [unused-global]\n"
            "sub/b.src|1|8|1| error: Variable redeclaration. (n) [redeclared]\n"
            "sub/b.src|1|5|1| note: first declared here\n"
            "sub/b.src|2|12|1| error: syntax error (near x) [syntax]\n"
            "sub/b.src|2|12|1| note: expected ';'\n"
            "<stdin>|1|3|1| error: Undefined variable. (x) [undefined]\n"
            "<stdin>|2|1|1| error: syntax error (near end of input) [syntax]\n");
}

}  // namespace
}  // namespace talint
