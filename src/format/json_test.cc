/*
 * Checks the JSON output by parsing it back and comparing values, so layout and member order are
 * not tested here. The cases cover a full document from the shared fixture, names and texts with
 * bytes that need showing, and an empty list of sources. The last test runs an external validator
 * on real output and on copies that are each broken in one place, which shows that the schema
 * accepts the writer's documents and also rejects wrong ones.
 */
#include "src/format/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/external_tools.h"
#include "tests/format_fixtures.h"

namespace talint {
namespace {

using nlohmann::json;
using talint_test::four_sources;

// Writes without statistics, so the documents in these tests have no "statistics" member.
std::string json_of(const std::vector<SourceResult>& sources) {
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_json(sources, sink);
  }
  return out;
}

TEST(JsonTest, EverySourceAndEveryFieldOfEveryRecord) {
  const std::string out = json_of(four_sources());
  // The document ends in exactly one line end after its closing brace, which parsing would not
  // notice.
  ASSERT_TRUE(out.ends_with("}\n"));
  const json expected_sources = json::parse(R"json([
    {"name": "prog.src", "listing": "prog.lst", "checked": true, "problem": null,
     "diagnostics": [
       {"rule": "undefined", "severity": "error", "message": "Undefined variable. (totl)",
        "name": "totl",
        "range": {"start": {"line": 3, "column": 20}, "end": {"line": 3, "column": 24}},
        "classic_line": 3, "classic_message": "Undefined variable. (totl)",
        "notes": [{"message": "did you mean 'total'?", "range": null}],
        "fixes": [{"title": "Replace 'totl' with 'total'", "safe": true,
                   "edits": [{"range": {"start": {"line": 3, "column": 20},
                                        "end": {"line": 3, "column": 24}},
                              "new_text": "total"}]}]},
       {"rule": "unclosed-comment", "severity": "error", "message": "Comment not closed. (line 6)",
        "name": null,
        "range": {"start": {"line": 6, "column": 1}, "end": {"line": 7, "column": 1}},
        "classic_line": 7, "classic_message": "Comment not closed. (line 6)", "notes": [],
        "fixes": []},
       {"rule": "unused-global", "severity": "warning",
        "message": "Global variable never used. (spare)", "name": "spare",
        "range": {"start": {"line": 1, "column": 12}, "end": {"line": 1, "column": 17}},
        "classic_line": 7, "classic_message": "Global variable never used. (spare)",
        "notes": [],
        "fixes": [{"title": "Remove the unused 'spare'", "safe": false,
                   "edits": [{"range": {"start": {"line": 1, "column": 10},
                                        "end": {"line": 1, "column": 17}},
                              "new_text": ""}]}]}]},
    {"name": "sub/b.src", "listing": "sub/b.lst", "checked": true, "problem": null,
     "diagnostics": [
       {"rule": "redeclared", "severity": "error", "message": "Variable redeclaration. (n)",
        "name": "n",
        "range": {"start": {"line": 1, "column": 8}, "end": {"line": 1, "column": 9}},
        "classic_line": 1, "classic_message": "Variable redeclaration. (n)",
        "notes": [{"message": "first declared here",
                   "range": {"start": {"line": 1, "column": 5}, "end": {"line": 1, "column": 6}}}],
        "fixes": []},
       {"rule": "syntax", "severity": "error", "message": "syntax error (near x)", "name": null,
        "range": {"start": {"line": 2, "column": 12}, "end": {"line": 2, "column": 13}},
        "classic_line": 2, "classic_message": "syntax error (near x)",
        "notes": [{"message": "expected ';'", "range": null}],
        "fixes": [{"title": "Insert ';'", "safe": true,
                   "edits": [{"range": {"start": {"line": 2, "column": 11},
                                        "end": {"line": 2, "column": 11}},
                              "new_text": ";"}]}]}]},
    {"name": "missing.src", "listing": null, "checked": false,
     "problem": "cannot open: No such file or directory", "diagnostics": []},
    {"name": "<stdin>", "listing": null, "checked": true, "problem": null,
     "diagnostics": [
       {"rule": "undefined", "severity": "error", "message": "Undefined variable. (x)", "name": "x",
        "range": {"start": {"line": 1, "column": 3}, "end": {"line": 1, "column": 4}},
        "classic_line": 1, "classic_message": "Undefined variable. (x)", "notes": [],
        "fixes": []},
       {"rule": "syntax", "severity": "error", "message": "syntax error (near end of input)",
        "name": null,
        "range": {"start": {"line": 2, "column": 1}, "end": {"line": 2, "column": 1}},
        "classic_line": 2, "classic_message": "syntax error (near <ff>)", "notes": [],
        "fixes": []}]}
  ])json");
  const json document = json::parse(out);
  // The version is compared with a literal, so this line has to change along with TALINT_VERSION.
  EXPECT_EQ(document["tool"], json::parse(R"({"name": "talint", "version": "1.0"})"));
  EXPECT_EQ(document["sources"], expected_sources) << document["sources"].dump(2);
  // The rules with their severities, in the order of the table.
  ASSERT_EQ(document["rules"].size(), 12u);
  EXPECT_EQ(document["rules"][0],
            json::parse(R"({"id": "syntax", "severity": "error", "summary": "Syntax error"})"));
  EXPECT_EQ(document["rules"][5]["id"], "unused-local");
  EXPECT_EQ(document["rules"][5]["severity"], "warning");
}

// The classic message above holds the byte 255 alone, which is no UTF-8:
// such bytes show as "<ff>", in names and file names too, so that two names
// stay two; so do control bytes, which would drive a terminal that shows them.
TEST(JsonTest, BytesThatAreNoUtf8OrControlsShowAsEscapes) {
  // The first two names differ in a single byte, and neither byte is valid UTF-8 where it stands.
  // Replacing both with U+FFFD would make the names equal, whereas "<e9>" and "<e8>" keep them
  // distinct.
  std::vector<SourceResult> sources(3);
  sources[0].name = "caf\xe9.src";
  sources[0].records.push_back(talint_test::record("undefined", talint_test::range(1, 1, 1, 2), 1,
                                                   "Undefined variable. (\xe9)", "\xe9"));
  sources[1].name = "caf\xe8.src";
  // A line feed, an escape and a bell, each below 0x20, must come out as visible text; the
  // printable "]0;x" between them stays as it is.
  sources[2].name = "a\n\x1b]0;x\x07.src";
  // The problem is written only for an unchecked source; for a checked one the member is null
  // whatever the field holds.
  sources[2].checked = false;
  sources[2].problem = "the listing a\n.lst would overwrite the source";
  const json document = json::parse(json_of(sources));
  EXPECT_EQ(document["sources"][0]["name"], "caf<e9>.src");
  EXPECT_EQ(document["sources"][1]["name"], "caf<e8>.src");
  EXPECT_EQ(document["sources"][0]["diagnostics"][0]["name"], "<e9>");
  EXPECT_EQ(document["sources"][0]["diagnostics"][0]["classic_message"],
            "Undefined variable. (<e9>)");
  EXPECT_EQ(document["sources"][2]["name"], "a<0a><1b>]0;x<07>.src");
  EXPECT_EQ(document["sources"][2]["problem"], "the listing a<0a>.lst would overwrite the source");
  // The fixture's stray byte sits in the classic message alone; the message of the same record
  // reads "near end of input".
  EXPECT_EQ(json::parse(json_of(four_sources()))["sources"][3]["diagnostics"][1]["classic_message"],
            "syntax error (near <ff>)");
}

TEST(JsonTest, NoSourceIsAnEmptyList) {
  // Parsing also proves that the head and tail still join into a valid document when no element
  // was written between them.
  const json document = json::parse(json_of({}));
  EXPECT_EQ(document["sources"], json::array());
}

// Real output, and a document for each way the schema can be broken, checked
// with a JSON Schema validator.
TEST(JsonTest, OutputValidatesAgainstTheSchema) {
  const std::filesystem::path modules = talint_test::npm_modules();
  TALINT_REQUIRE_TOOL(talint_test::have_command("node") && std::filesystem::exists(modules / "ajv"),
                      "node with ajv (tests/npm/install.sh)");
  talint_test::ScratchFolder scratch;
  const std::string good = json_of(four_sources());
  // The good document is stored as the exact bytes written, while the broken ones are dumped again
  // from parsed values, since only their content matters.
  talint_test::write_file(scratch.path / "good.json", good);
  talint_test::write_file(scratch.path / "empty.json", json_of({}));
  json broken = json::parse(good);
  // Each broken copy starts from a new parse of the good document, so it has just one defect and a
  // rejection can be put down to it. Here that is a column of 0, where positions count from 1.
  broken["sources"][0]["diagnostics"][0]["range"]["start"]["column"] = 0;
  talint_test::write_file(scratch.path / "bad-column.json", broken.dump());
  broken = json::parse(good);
  broken["sources"][0]["diagnostics"][0]["rule"] = "no-such-rule";
  talint_test::write_file(scratch.path / "bad-rule.json", broken.dump());
  broken = json::parse(good);
  // Removing the member is not the same as setting it to null: null is what a source without a
  // listing has, and the schema must still require the member.
  broken["sources"][1].erase("listing");
  talint_test::write_file(scratch.path / "no-listing.json", broken.dump());

  // The script receives the modules folder, the schema and then the document, whose path is
  // appended for each run; the trailing space separates it.
  const std::string validate = "node '" TALINT_SOURCE_DIR "/tests/npm/validate_json.js' '" +
                               modules.string() +
                               "' '" TALINT_SOURCE_DIR "/doc/talint-output.schema.json' ";
  std::string log;
  for (const char* name : {"good.json", "empty.json"}) {
    EXPECT_EQ(talint_test::run_shell(validate + (scratch.path / name).string(), log), 0)
        << name << ":\n"
        << log;
  }
  // The status must be exactly 1, not merely nonzero, so that a command the shell could not find,
  // which gives 127, does not count as a rejected document.
  for (const char* name : {"bad-column.json", "bad-rule.json", "no-listing.json"}) {
    EXPECT_EQ(talint_test::run_shell(validate + (scratch.path / name).string(), log), 1)
        << name << " passed:\n"
        << log;
  }
}

}  // namespace
}  // namespace talint
