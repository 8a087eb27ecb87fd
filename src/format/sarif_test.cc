/*
 * Checks the log in two ways: parsed back and compared with values spelled out by hand, and handed
 * as a file to an outside validator. Comparing parsed json keeps indentation and the order of keys
 * out of the tests, while the order within arrays still counts. The logs come from sarif_of, which
 * runs the whole writer over sources in memory with a fixed current folder; the path test calls
 * relative_uri directly.
 */
#include "src/format/sarif.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ground/rules.h"
#include "tests/external_tools.h"
#include "tests/format_fixtures.h"

namespace talint {
namespace {

using nlohmann::json;
using talint_test::four_sources;

// The inner block ends the sink's life before `out` is returned, so the string is read only once
// the sink is done with it. The folder is mere text to the writer and need not exist.
std::string sarif_of(const std::vector<SourceResult>& sources) {
  std::string out;
  {
    TextSink sink = sink_to_memory(out);
    write_sarif(sources, "/work/project", sink);
  }
  return out;
}

TEST(SarifTest, OneRunWithEveryRuleAndOneResultPerDiagnostic) {
  const json log = json::parse(sarif_of(four_sources()));
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_EQ(log["$schema"],
            "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
            "sarif-schema-2.1.0.json");
  // This stops the test on failure, because the lines below index the array and a const json must
  // not be indexed past its end.
  ASSERT_EQ(log["runs"].size(), 1u);
  const json& run = log["runs"][0];
  EXPECT_EQ(run["columnKind"], "unicodeCodePoints");

  const json& driver = run["tool"]["driver"];
  EXPECT_EQ(driver["name"], "talint");
  EXPECT_EQ(driver["version"], "1.0");
  ASSERT_EQ(driver["rules"].size(), static_cast<std::size_t>(kRuleCount));
  for (int i = 0; i < kRuleCount; ++i) {
    const json& rule = driver["rules"][i];
    EXPECT_EQ(rule["id"], RULES[i].id);
    EXPECT_EQ(rule["shortDescription"]["text"], RULES[i].summary);
    EXPECT_EQ(rule["fullDescription"]["text"], RULES[i].description);
    EXPECT_EQ(rule["help"]["text"], RULES[i].help);
    EXPECT_EQ(rule["defaultConfiguration"]["level"], severity_name(RULES[i].severity));
  }
  // The loop compares with RULES itself and would accept any order there. These two lines pin one
  // position by value, the index 4 that the unused-global result below relies on.
  EXPECT_EQ(driver["rules"][4]["id"], "unused-global");
  EXPECT_EQ(driver["rules"][4]["defaultConfiguration"]["level"], "warning");

  // The source that could not be opened fails the run, as a notification.
  EXPECT_EQ(run["invocations"], json::parse(R"([{
    "executionSuccessful": false,
    "toolExecutionNotifications": [{
      "level": "error",
      "message": {"text": "cannot open: No such file or directory"},
      "locations": [{"physicalLocation": {"artifactLocation": {"uri": "missing.src"}}}]}]}])"));

  // Columns count characters: the 'x' after a two-byte character in sub/b.src
  // is its 12th byte and 11th character.
  const auto location = [](const char* uri, int line, int column, int end_line, int end_column) {
    return json{{"physicalLocation",
                 {{"artifactLocation", {{"uri", uri}}},
                  {"region",
                   {{"startLine", line},
                    {"startColumn", column},
                    {"endLine", end_line},
                    {"endColumn", end_column}}}}}};
  };
  const auto result = [&](const char* rule, int index, const char* level, const char* message,
                          json where) {
    // Notes and fixes are left out here and added to single entries further down, so the entries
    // without them also prove that those keys are absent.
    return json{{"ruleId", rule},
                {"level", level},
                {"message", {{"text", message}}},
                {"locations", json::array({where})},
                {"ruleIndex", index}};
  };
  // Seven results from three sources, in the order of the sources and of the records within each;
  // missing.src adds none. Both undefined results carry index 3, as the index belongs to the rule
  // and not to the result. The name <stdin> is escaped like a path, its angle brackets becoming
  // %3C and %3E.
  json expected = json::array({
      result("undefined", 3, "error", "Undefined variable. (totl)",
             location("prog.src", 3, 20, 3, 24)),
      result("unclosed-comment", 9, "error", "Comment not closed. (line 6)",
             location("prog.src", 6, 1, 7, 1)),
      result("unused-global", 4, "warning", "Global variable never used. (spare)",
             location("prog.src", 1, 12, 1, 17)),
      result("redeclared", 2, "error", "Variable redeclaration. (n)",
             location("sub/b.src", 1, 8, 1, 9)),
      result("syntax", 0, "error", "syntax error (near x)", location("sub/b.src", 2, 11, 2, 12)),
      result("undefined", 3, "error", "Undefined variable. (x)",
             location("%3Cstdin%3E", 1, 3, 1, 4)),
      result("syntax", 0, "error", "syntax error (near end of input)",
             location("%3Cstdin%3E", 2, 1, 2, 1)),
  });
  // Notes are related locations; a hint without a place is a message alone.
  expected[0]["relatedLocations"] =
      json::parse(R"([{"id": 0, "message": {"text": "did you mean 'total'?"}}])");
  // A related location is a location with an id and a message added, so the same helper builds it.
  // It points at the first n of `int n, n;` in column 5, while the result itself points at the
  // second in column 8.
  json first_declared = location("sub/b.src", 1, 5, 1, 6);
  first_declared["id"] = 0;
  first_declared["message"] = {{"text", "first declared here"}};
  expected[3]["relatedLocations"] = json::array({first_declared});
  expected[4]["relatedLocations"] =
      json::parse(R"([{"id": 0, "message": {"text": "expected ';'"}}])");
  // Fixes are changes of the source, columns in characters as everywhere;
  // whether a tool may apply one unasked is a property.
  const auto fix = [&](const char* title, bool safe, const char* uri, json region,
                       const char* text) {
    return json{
        {"description", {{"text", title}}},
        {"artifactChanges",
         json::array({{{"artifactLocation", {{"uri", uri}}},
                       {"replacements", json::array({{{"deletedRegion", region},
                                                      {"insertedContent", {{"text", text}}}}})}}})},
        {"properties", {{"safe", safe}}}};
  };
  // These regions lie within one line, so one line number serves both ends.
  const auto region = [](int line, int column, int end_column) {
    return json{
        {"startLine", line}, {"startColumn", column}, {"endLine", line}, {"endColumn", end_column}};
  };
  expected[0]["fixes"] = json::array(
      {fix("Replace 'totl' with 'total'", true, "prog.src", region(3, 20, 24), "total")});
  // Columns 10 up to 17 of `int total, spare;` cover the comma, the blank and the name, so
  // deleting them leaves `int total;`.
  expected[2]["fixes"] =
      json::array({fix("Remove the unused 'spare'", false, "prog.src", region(1, 10, 17), "")});
  // Start and end are equal, so nothing is deleted. Column 10 is just after the closing quote,
  // with the two-byte character counted once; the error is reported at the x in column 11.
  expected[4]["fixes"] =
      json::array({fix("Insert ';'", true, "sub/b.src", region(2, 10, 10), ";")});
  EXPECT_EQ(run["results"], expected) << run["results"].dump(2);
}

TEST(SarifTest, EveryRunSucceedsWhenEverySourceWasChecked) {
  std::vector<SourceResult> sources = four_sources();
  // Index 2 is the source that could not be opened. Without it the invocation must report success
  // and have no notifications key at all.
  sources.erase(sources.begin() + 2);
  const json run = json::parse(sarif_of(sources))["runs"][0];
  EXPECT_EQ(run["invocations"], json::parse(R"([{"executionSuccessful": true}])"));
  // A run without sources still has its results array, empty rather than absent.
  EXPECT_EQ(json::parse(sarif_of({}))["runs"][0]["results"], json::array());
}

// The expected values depend on /work/project as the current folder: a path beside it climbs one
// level, a path outside /work climbs two. Bytes are escaped one by one, so the two-byte character
// in the caf case gives two escapes, %C3%A9.
TEST(SarifTest, PathsAreRelativeUriReferences) {
  const struct {
    const char* name;
    const char* uri;
  } cases[] = {
      {"prog.src", "prog.src"},
      {"./prog.src", "prog.src"},
      {"././sub/./b.src", "sub/b.src"},
      {"sub//b.src", "sub/b.src"},
      {"../up.src", "../up.src"},
      {"./../up.src", "../up.src"},
      {"/work/project/sub/b.src", "sub/b.src"},
      {"/work/other/c.src", "../other/c.src"},
      {"/elsewhere/d.src", "../../elsewhere/d.src"},
      {"a b.src", "a%20b.src"},
      {"a:b.src", "a%3Ab.src"},  // else "a" would read as a scheme
      {"100%.src", "100%25.src"},
      {"q?#.src", "q%3F%23.src"},
      {"caf\xc3\xa9.src", "caf%C3%A9.src"},
      {"<stdin>", "%3Cstdin%3E"},
  };
  for (const auto& c : cases) EXPECT_EQ(relative_uri(c.name, "/work/project"), c.uri) << c.name;
}

// Real output passes the validator that the format's maintainers publish,
// with no error and no warning but one: talint has no web page to give as
// the tool's informationUri. A log that breaks the format is refused, so the
// validator does look.
TEST(SarifTest, OutputPassesTheSarifValidator) {
  const std::filesystem::path modules = talint_test::npm_modules();
  const std::filesystem::path tool =
      modules / "@microsoft" / "sarif-multitool-linux" / "Sarif.Multitool";
  TALINT_REQUIRE_TOOL(talint_test::have_command("node") && std::filesystem::exists(tool),
                      "the SARIF multitool (tests/npm/install.sh)");
  talint_test::ScratchFolder scratch;
  talint_test::write_file(scratch.path / "good.sarif", sarif_of(four_sources()));
  // Starts from the same log as the good file and spoils a single number, so the two runs differ
  // in that value alone. Lines count from 1, which makes a startLine of 0 invalid.
  json broken = json::parse(sarif_of(four_sources()));
  broken["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]["startLine"] = 0;
  talint_test::write_file(scratch.path / "bad.sarif", broken.dump());

  // The command ends in a blank, so that each run below can append the path of its own log.
  const std::string validate = "node '" TALINT_SOURCE_DIR "/tests/npm/validate_sarif.js' '" +
                               modules.string() + "' --allow SARIF2005 ";
  std::string log;
  // Status 0 stands for a log that passed and 1 for one that was refused; the output collected in
  // `log` is shown when the status is another.
  EXPECT_EQ(talint_test::run_shell(validate + (scratch.path / "good.sarif").string(), log), 0)
      << log;
  EXPECT_EQ(talint_test::run_shell(validate + (scratch.path / "bad.sarif").string(), log), 1)
      << log;
}

}  // namespace
}  // namespace talint
