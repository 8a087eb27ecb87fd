#include "src/format/pretty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/format_fixtures.h"

namespace talint {
namespace {

using talint_test::four_sources;
using talint_test::range;
using talint_test::record;

TEST(PrettyTest, EachDiagnosticWithItsLineUnderlinedThenTheTotals) {
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_pretty(four_sources(), false, sink);
  }
  EXPECT_EQ(out,
            "prog.src:3:20: error: Undefined variable. (totl) [undefined]\n"
            "    3 |         r = n * 2; return totl;\n"
            "      |                           ^~~~\n"
            "prog.src:3:20: note: did you mean 'total'?\n"
            "prog.src:6:1: error: Comment not closed. (line 6) [unclosed-comment]\n"
            "    6 | /* caf\xc3\xa9\n"
            "      | ^~~~~~~\n"
            "prog.src:1:12: warning: Global variable never used. (spare) [unused-global]\n"
            "    1 | int total, spare;\n"
            "      |            ^~~~~\n"
            "sub/b.src:1:8: error: Variable redeclaration. (n) [redeclared]\n"
            "    1 | int n, n;\n"
            "      |        ^\n"
            "sub/b.src:1:5: note: first declared here\n"
            "    1 | int n, n;\n"
            "      |     ^\n"
            "sub/b.src:2:12: error: syntax error (near x) [syntax]\n"
            "    2 | { n = \"\xc3\xa9\" x; }\n"
            "      |           ^\n"
            "sub/b.src:2:12: note: expected ';'\n"
            "<stdin>:1:3: error: Undefined variable. (x) [undefined]\n"
            "    1 | { x = 1;\n"
            "      |   ^\n"
            "<stdin>:2:1: error: syntax error (near end of input) [syntax]\n"
            "    2 | \n"
            "      | ^\n"
            "6 errors and 1 warning in 3 files\n");
}

TEST(PrettyTest, TotalsSayOneAsOne) {
  const struct {
    DiagnosticTotals totals;
    const char* expected;
  } cases[] = {
      {{0, 0, 0}, "0 errors and 0 warnings in 0 files\n"},
      {{1, 1, 1}, "1 error and 1 warning in 1 file\n"},
      {{2, 0, 12}, "2 errors and 0 warnings in 12 files\n"},
      // Only warnings, which fail the check: the line says so, as the exit
      // status does; with an error the status needs no word.
      {{0, 1, 1, true},
       "0 errors and 1 warning in 1 file; the warning fails the check (see "
       "--fail-on)\n"},
      {{0, 2, 1, true},
       "0 errors and 2 warnings in 1 file; the warnings fail the check (see "
       "--fail-on)\n"},
      {{1, 2, 1, true}, "1 error and 2 warnings in 1 file\n"},
      {{0, 2, 1, false}, "0 errors and 2 warnings in 1 file\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    {
      TextSink sink = sink_to_memory(out);
      write_pretty_totals(c.totals, sink);
    }
    EXPECT_EQ(out, c.expected);
  }
}

// The colours and the sequences that start and end them, as compilers write
// them: the place bold, the kind and the range in the kind's colour.
TEST(PrettyTest, ColoursAsCompilersDo) {
  std::vector<SourceResult> sources = four_sources();
  sources[0].records.erase(sources[0].records.begin(), sources[0].records.begin() + 2);
  sources[1].records.pop_back();
  sources.resize(2);
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_pretty(sources, true, sink);
  }
  EXPECT_EQ(
      out,
      "\33[01m\33[Kprog.src:1:12:\33[m\33[K \33[01;35m\33[Kwarning: \33[m\33[K"
      "Global variable never used. (spare) [\33[01;35m\33[Kunused-global\33[m\33[K]\n"
      "    1 | int total, \33[01;35m\33[Kspare\33[m\33[K;\n"
      "      |            \33[01;35m\33[K^~~~~\33[m\33[K\n"
      "\33[01m\33[Ksub/b.src:1:8:\33[m\33[K \33[01;31m\33[Kerror: \33[m\33[K"
      "Variable redeclaration. (n) [\33[01;31m\33[Kredeclared\33[m\33[K]\n"
      "    1 | int n, \33[01;31m\33[Kn\33[m\33[K;\n"
      "      |        \33[01;31m\33[K^\33[m\33[K\n"
      "\33[01m\33[Ksub/b.src:1:5:\33[m\33[K \33[01;36m\33[Knote: \33[m\33[Kfirst declared here\n"
      "    1 | int \33[01;36m\33[Kn\33[m\33[K, n;\n"
      "      |     \33[01;36m\33[K^\33[m\33[K\n"
      "1 error and 1 warning in 2 files\n");
}

std::string digits(std::size_t length) {
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('0' + i % 10);
  return line;
}

// One diagnostic on a line of its own text: the two lines under its head.
TEST(PrettyTest, LinesAsTheTerminalShowsThem) {
  const std::string ten_digits = "0123456789";
  std::string sixteen_tens;
  for (int i = 0; i < 16; ++i) sixteen_tens += ten_digits;
  const std::string long_line = digits(1000) + "\n";
  const std::string many_lines = std::string(123455, '\n') + "x = 1;";
  const struct {
    std::string text;
    SourceRange range;
    std::string expected;
  } cases[] = {
      // Carriage returns take no column; a tab goes to the next stop of 8.
      {"int a;\r\n\tb = 1;\r\n", range(2, 2, 2, 3), "    2 |         b = 1;\n      |         ^\n"},
      {"ab\tc\td;", range(1, 3, 1, 6),
       "    1 | ab      c       d;\n      |   ^" + std::string(13, '~') + "\n"},
      // Control characters and bytes that are no UTF-8 are shown by value.
      {"x = \x01\xff y;", range(1, 8, 1, 9), "    1 | x = <01><ff> y;\n      |              ^\n"},
      {"x = \x01\xff y;", range(1, 5, 1, 7), "    1 | x = <01><ff> y;\n      |     ^~~~~~~~\n"},
      {"s = \"\xc2\x85\xe2\x82\xac\";", range(1, 11, 1, 12),
       "    1 | s = \"<c2><85>\xe2\x82\xac\";\n      |" + std::string(15, ' ') + "^\n"},
      // Emoji and CJK characters take two columns, as the terminal shows them.
      {"/* \xf0\x9f\x98\x80\xf0\x9f\x98\x80 */ x;", range(1, 16, 1, 17),
       "    1 | /* \xf0\x9f\x98\x80\xf0\x9f\x98\x80 */ x;\n      |" + std::string(12, ' ') + "^\n"},
      {"s = \"\xe6\xbc\xa2\xe5\xad\x97\"; \xef\xbc\xa1 x", range(1, 6, 1, 12),
       "    1 | s = \"\xe6\xbc\xa2\xe5\xad\x97\"; \xef\xbc\xa1 x\n      |      ^~~~\n"},
      {"s = \"\xe6\xbc\xa2\xe5\xad\x97\"; \xef\xbc\xa1 x", range(1, 19, 1, 20),
       "    1 | s = \"\xe6\xbc\xa2\xe5\xad\x97\"; \xef\xbc\xa1 x\n      |" + std::string(16, ' ') +
           "^\n"},
      // At the end of a line or of the input the caret stands after the text.
      {"{ x = 1", range(1, 8, 1, 8), "    1 | { x = 1\n      |        ^\n"},
      {"{ }\x1a junk", range(1, 4, 1, 4), "    1 | { }\n      |    ^\n"},
      {"", range(1, 1, 1, 1), "    1 | \n      | ^\n"},
      // A range over several lines is marked to the end of its first.
      {"x = \"open\nand on\n", range(1, 5, 3, 1), "    1 | x = \"open\n      |     ^~~~~\n"},
      // A long line shows 160 bytes around the range.
      {long_line, range(1, 201, 1, 206),
       "    1 | ..." + sixteen_tens + "...\n      |    " + std::string(40, ' ') + "^~~~~\n"},
      {long_line, range(1, 995, 1, 1001),
       "    1 | ..." + sixteen_tens + "\n      |    " + std::string(154, ' ') + "^~~~~~\n"},
      {long_line, range(1, 3, 1, 400),
       "    1 | " + digits(160) + "...\n      |   ^" + std::string(157, '~') + "\n"},
      {many_lines, range(123456, 1, 123456, 2), "123456 | x = 1;\n       | ^\n"},
  };
  for (const auto& c : cases) {
    SourceResult source;
    source.name = "t.src";
    source.text = c.text;
    source.records.push_back(record("syntax", c.range, 1, "syntax error (near x)"));
    std::string out;
    {
      TextSink sink = sink_to_memory(out);
      write_pretty(source, false, sink);
    }
    EXPECT_EQ(out, "t.src:" + std::to_string(c.range.begin.line) + ":" +
                       std::to_string(c.range.begin.column) +
                       ": error: syntax error (near x) [syntax]\n" + c.expected)
        << c.text.substr(0, 40);
  }
}

// Messages are shown as the source lines are, so no byte of a name or token
// reaches the terminal as a control sequence.
TEST(PrettyTest, MessagesShowControlCharactersByValue) {
  SourceResult source;
  source.name = "t.src";
  source.text = "\x1b";
  source.records.push_back(record("syntax", range(1, 1, 1, 2), 1, "syntax error (near \x1b[2J)"));
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_pretty(source, false, sink);
  }
  EXPECT_EQ(out,
            "t.src:1:1: error: syntax error (near <1b>[2J) [syntax]\n"
            "    1 | <1b>\n"
            "      | ^~~~\n");
}

// Many diagnostics on one long line each show a piece of it, so the output
// grows with the number of diagnostics, not with it times the line.
TEST(PrettyTest, DiagnosticsOnALongLineEachShowAPiece) {
  SourceResult source;
  source.name = "t.src";
  const std::string text = digits(1'000'000);
  source.text = text;
  for (int64_t column = 1; column < 1'000'000; column += 1000) {
    source.records.push_back(record("undefined", range(1, column, 1, column + 5), 1, "x"));
  }
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_pretty(source, false, sink);
  }
  EXPECT_LT(out.size(), source.records.size() * 500);
}

// A line is drawn once for the diagnostics on it: each shows as it would on
// its own, on short and long lines, with tabs and two-byte characters, in
// colour or not.
TEST(PrettyTest, ALineDrawnOnceShowsEachDiagnosticAsAlone) {
  std::string long_line = "{ ";
  for (int i = 0; i < 40; ++i)
    long_line += (i % 3 ? "x" : "caf\xc3\xa9") + std::to_string(i) + " + ";
  const std::string text = "{\tx + \xc3\xa9y;\n" + long_line + "z; }\n";
  std::vector<DiagnosticRecord> records;
  for (int64_t column : {2, 6})
    records.push_back(record("syntax", range(1, column, 1, column + 1), 1, "a"));
  for (int64_t column : {3, 90, 150, 230, 3}) {
    records.push_back(record("undefined", range(2, column, 2, column + 2), 2, "b"));
  }
  for (bool color : {false, true}) {
    SourceResult together;
    together.name = "t.src";
    together.text = text;
    together.records = records;
    std::string all, alone;
    TextSink all_sink = sink_to_memory(all);
    write_pretty(together, color, all_sink);
    sink_finish(all_sink);
    TextSink alone_sink = sink_to_memory(alone);
    for (const DiagnosticRecord& r : records) {
      SourceResult one = together;
      one.records = {r};
      write_pretty(one, color, alone_sink);
    }
    sink_finish(alone_sink);
    EXPECT_EQ(all, alone) << "colour " << color;
  }
}

}  // namespace
}  // namespace talint
