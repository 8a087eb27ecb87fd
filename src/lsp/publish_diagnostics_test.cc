/*
 * Opens documents in a test session and compares the diagnostics that the server publishes for
 * them. One set of three hand-made records serves the first three tests, which vary what the
 * client says at initialize: related information, the position encoding, or neither. The last two
 * cover a message that is no UTF-8 and, with records from the checker itself, an error at the end
 * of the input.
 */
#include "src/lsp/publish_diagnostics.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// A redeclaration with its note, an unused global, and a hint with no place.
Analysis records_for_a_short_program() {
  Analysis a;
  DiagnosticRecord redeclared;
  // Columns of a record count bytes from 1. In kText the second a is the 15th byte of its line, as
  // é takes two; counted from 0 that is column 14 in UTF-8 and 13 in UTF-16.
  redeclared.range = span(1, 15, 16);
  redeclared.classic_line = 1;
  redeclared.rule = RuleId::redeclared;
  redeclared.message = "Variable redeclaration. (a)";
  redeclared.name = "a";
  redeclared.notes = {{"first declared here", true, span(1, 12, 13)}};
  DiagnosticRecord unused;
  // The same place as the record above: two records on one name are published as two diagnostics.
  unused.range = span(1, 15, 16);
  unused.classic_line = 2;
  unused.rule = RuleId::unused_global;
  unused.message = "Global variable never used. (a)";
  DiagnosticRecord undefined;
  undefined.range = span(2, 3, 7);
  undefined.rule = RuleId::undefined;
  undefined.message = "Undefined variable. (totl)";
  // The false says that the note has no range, so the empty one after it must not be read as a
  // place.
  undefined.notes = {{"did you mean 'total'?", false, {}}};
  a.records = {redeclared, unused, undefined};
  return a;
}

// "é" before the names moves them by one UTF-16 unit and two bytes.
constexpr std::string_view kText = "/*\xC3\xA9*/ int a, a;\n{ totl = 1; }\n";

TEST(PublishDiagnosticsTest, EachRecordWithItsRangeSeverityRuleAndNotes) {
  TestSession s(records_for_a_short_program());
  s.initialize({}, {{"publishDiagnostics", {{"relatedInformation", true}}}});
  s.open(kUri, kText, 3);
  // The first message sent is the answer to initialize; the diagnostics follow when the document
  // is opened.
  ASSERT_EQ(s.sent.size(), 2u);
  const json& published = s.sent[1];
  EXPECT_EQ(published["method"], "textDocument/publishDiagnostics");
  // Neither hint adds a line number to its message: the first stands on the same line as its
  // diagnostic and the second has no place. Only the unused global is a warning and only it has a
  // tag.
  const json expected = {{"uri", kUri},
                         {"version", 3},
                         {"diagnostics",
                          {{{"range", range(0, 13, 0, 14)},
                            {"severity", 1},
                            {"code", "redeclared"},
                            {"source", "talint"},
                            // The main hint in the message too, for the
                            // clients that never show related information.
                            {"message", "Variable redeclaration. (a)\nfirst declared here"},
                            {"relatedInformation",
                             {{{"location", {{"uri", kUri}, {"range", range(0, 10, 0, 11)}}},
                               {"message", "first declared here"}}}}},
                           {{"range", range(0, 13, 0, 14)},
                            {"severity", 2},
                            {"code", "unused-global"},
                            {"source", "talint"},
                            {"message", "Global variable never used. (a)"},
                            {"tags", {1}}},
                           {{"range", range(1, 2, 1, 6)},
                            {"severity", 1},
                            {"code", "undefined"},
                            {"source", "talint"},
                            {"message", "Undefined variable. (totl)\ndid you mean 'total'?"},
                            {"relatedInformation",
                             {{{"location", {{"uri", kUri}, {"range", range(1, 2, 1, 6)}}},
                               {"message", "did you mean 'total'?"}}}}}}}};
  EXPECT_EQ(published["params"], expected);
}

TEST(PublishDiagnosticsTest, InUtf8ColumnsCountBytes) {
  TestSession s(records_for_a_short_program());
  s.initialize({"utf-8"});
  s.open(kUri, kText);
  // One more than the 13 of the test before, which did not ask for an encoding and so got UTF-16.
  EXPECT_EQ(s.sent.back()["params"]["diagnostics"][0]["range"], range(0, 14, 0, 15));
}

TEST(PublishDiagnosticsTest, WithoutRelatedInformationNotesEndTheMessage) {
  TestSession s(records_for_a_short_program());
  // Nothing is said about related information here, and that counts as not taking it.
  s.initialize();
  s.open(kUri, kText);
  const json& diagnostics = s.sent.back()["params"]["diagnostics"];
  // The "note: " before the text belongs to this form only; with related information the hint
  // follows on a line of its own without it.
  EXPECT_EQ(diagnostics[0]["message"], "Variable redeclaration. (a)\nnote: first declared here");
  EXPECT_FALSE(diagnostics[0].contains("relatedInformation"));
  EXPECT_EQ(diagnostics[2]["message"], "Undefined variable. (totl)\nnote: did you mean 'total'?");
}

TEST(PublishDiagnosticsTest, AMessageThatIsNoUtf8IsStillSent) {
  Analysis a;
  DiagnosticRecord at_end;
  at_end.range = {{2, 1}, {2, 1}};
  at_end.rule = RuleId::syntax;
  // The byte FF occurs nowhere in UTF-8, and the JSON library by default throws when it writes
  // such a string. The answer must hold the replacement character U+FFFD, the bytes EF BF BD, in
  // its place.
  at_end.message = "syntax error (near \xFF)";
  a.records = {at_end};
  TestSession s(a);
  s.initialize();
  s.open(kUri, "{\n");
  EXPECT_EQ(s.sent.back()["params"]["diagnostics"][0]["message"],
            "syntax error (near \xEF\xBF\xBD)");
  EXPECT_EQ(s.sent.back()["params"]["diagnostics"][0]["range"], range(1, 0, 1, 0));
}

TEST(PublishDiagnosticsTest, TheEndOfInputIsNamedAsTheOtherOutputsNameIt) {
  // The same string is checked and opened, so the ranges of the records fit the document.
  TestSession s(check_document("{ 1 +\n", "prog.src"));
  s.initialize();
  s.open(kUri, "{ 1 +\n");
  EXPECT_EQ(s.sent.back()["params"]["diagnostics"][0]["message"],
            "syntax error (near end of input)\nnote: this '{' is never closed");
}

}  // namespace
}  // namespace talint::lsp::test
