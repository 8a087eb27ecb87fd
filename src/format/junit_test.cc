/*
 * Checks the report from two sides: its exact bytes for a fixed set of sources, and what an
 * independent XML reader gets back from it. Both go through junit_of, which collects a report in
 * memory, and start from the four_sources fixture. The escaping of single texts is tested apart,
 * directly on xml_text. A change to the fixture therefore means changing the expected text of both
 * report tests.
 */
#include "src/format/junit.h"

#include <gtest/gtest.h>

#include "tests/external_tools.h"
#include "tests/format_fixtures.h"

namespace talint {
namespace {

using talint_test::four_sources;

// The string is declared before the sink that writes into it, so it outlives the sink.
std::string junit_of(const std::vector<SourceResult>& sources, bool warnings_fail) {
  std::string out;
  TextSink sink = sink_to_memory(out);
  write_junit(sources, warnings_fail, sink);
  return out;
}

// With warnings_fail false the six failures are the two errors each of prog.src, sub/b.src and
// <stdin>, and the one error is missing.src. The unused-global warning is in no total and appears
// only in system-out, whose text keeps a line end after each diagnostic, while a failure's text
// has none at its end.
TEST(JunitTest, ATestcasePerSourceAndAFailurePerError) {
  EXPECT_EQ(junit_of(four_sources(), false),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuites name=\"talint\" tests=\"4\" failures=\"6\" errors=\"1\">\n"
            "  <testsuite name=\"talint\" tests=\"4\" failures=\"6\" errors=\"1\" skipped=\"0\">\n"
            "    <testcase name=\"prog.src\" classname=\"talint\" file=\"prog.src\">\n"
            "      <failure message=\"Undefined variable. (totl)\" type=\"undefined\">"
            "prog.src:3:20: error: Undefined variable. (totl) [undefined]\n"
            "prog.src:3:20: note: did you mean &apos;total&apos;?</failure>\n"
            "      <failure message=\"Comment not closed. (line 6)\" type=\"unclosed-comment\">"
            "prog.src:6:1: error: Comment not closed. (line 6) [unclosed-comment]</failure>\n"
            "      <system-out>prog.src:1:12: warning: Global variable never used. (spare) "
            "[unused-global]\n</system-out>\n"
            "    </testcase>\n"
            "    <testcase name=\"sub/b.src\" classname=\"talint\" file=\"sub/b.src\">\n"
            "      <failure message=\"Variable redeclaration. (n)\" type=\"redeclared\">"
            "sub/b.src:1:8: error: Variable redeclaration. (n) [redeclared]\n"
            "sub/b.src:1:5: note: first declared here</failure>\n"
            "      <failure message=\"syntax error (near x)\" type=\"syntax\">"
            "sub/b.src:2:12: error: syntax error (near x) [syntax]\n"
            "sub/b.src:2:12: note: expected &apos;;&apos;</failure>\n"
            "    </testcase>\n"
            "    <testcase name=\"missing.src\" classname=\"talint\" file=\"missing.src\">\n"
            "      <error message=\"cannot open: No such file or directory\" "
            "type=\"not-checked\"/>\n"
            "    </testcase>\n"
            "    <testcase name=\"&lt;stdin&gt;\" classname=\"talint\" file=\"&lt;stdin&gt;\">\n"
            "      <failure message=\"Undefined variable. (x)\" type=\"undefined\">"
            "&lt;stdin&gt;:1:3: error: Undefined variable. (x) [undefined]</failure>\n"
            "      <failure message=\"syntax error (near end of input)\" type=\"syntax\">"
            "&lt;stdin&gt;:2:1: error: syntax error (near end of input) [syntax]</failure>\n"
            "    </testcase>\n"
            "  </testsuite>\n"
            "</testsuites>\n");
}

TEST(JunitTest, XmlTextEscapesWhatXmlCannotHold) {
  EXPECT_EQ(xml_text("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;");
  EXPECT_EQ(xml_text("one\ntwo"), "one\ntwo");
  // The space after \x1b and \x07 ends the escape: the letter b that follows is a hex digit and
  // would otherwise be read as part of it.
  EXPECT_EQ(xml_text("esc\x1b bell\x07 bad\xff"), "esc&lt;1b&gt; bell&lt;07&gt; bad&lt;ff&gt;");
}

// A real reader, Debian's python3-junitparser, reads the report back: every
// testcase, and each failure with its type and message.
TEST(JunitTest, AJunitReaderAcceptsIt) {
  // The import alone is the probe: Python exits with 0 only if the module loads, and the redirect
  // keeps the traceback of a failed import out of the test's output.
  const bool reader = std::system("/usr/bin/python3 -c 'import junitparser' 2>/dev/null") == 0;
  TALINT_REQUIRE_TOOL(reader, "python3-junitparser");
  std::vector<SourceResult> sources = four_sources();
  // The name holds markup and a control byte. The reader must give the markup back as it was,
  // which shows it was escaped once and not twice, while the control byte stays in its "<1b>"
  // form.
  sources[0].name = "odd <&> \x1b name.src";
  talint_test::ScratchFolder scratch;
  for (const bool warnings_fail : {false, true}) {
    const std::filesystem::path report = scratch.path / "report.xml";
    talint_test::write_file(report, junit_of(sources, warnings_fail));
    std::string output;
    // The script stands in single quotes for the shell, so its Python strings may use only double
    // quotes. The report's path follows as sys.argv[1].
    const int status = talint_test::run_shell(
        "/usr/bin/python3 -c '\n"
        "import sys, junitparser\n"
        "xml = junitparser.JUnitXml.fromfile(sys.argv[1])\n"
        "for suite in xml:\n"
        "    print(suite.name, suite.tests, suite.failures, suite.errors)\n"
        "    for case in suite:\n"
        "        print(\" \", case.name, [(r._tag, r.type, r.message) for r in case.result])\n"
        "' " +
            report.string(),
        output);
    EXPECT_EQ(status, 0) << output;
    const std::string warning =
        warnings_fail ? ", ('failure', 'unused-global', 'Global variable never used. (spare)')"
                      : "";
    // The first line is the suite's name, tests, failures and errors, such as "talint 4 6 1". The
    // lists are in Python's own notation for tuples, hence the single quotes.
    EXPECT_EQ(output,
              "talint 4 " + std::string(warnings_fail ? "7" : "6") +
                  " 1\n"
                  "  odd <&> <1b> name.src [('failure', 'undefined', 'Undefined variable. "
                  "(totl)'), ('failure', 'unclosed-comment', 'Comment not closed. (line 6)')" +
                  warning +
                  "]\n"
                  "  sub/b.src [('failure', 'redeclared', 'Variable redeclaration. (n)'), "
                  "('failure', 'syntax', 'syntax error (near x)')]\n"
                  "  missing.src [('error', 'not-checked', 'cannot open: No such file or "
                  "directory')]\n"
                  "  <stdin> [('failure', 'undefined', 'Undefined variable. (x)'), ('failure', "
                  "'syntax', 'syntax error (near end of input)')]\n");
  }
}

}  // namespace
}  // namespace talint
