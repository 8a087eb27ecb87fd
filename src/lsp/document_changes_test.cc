/*
 * Drives a server through TestSession with open, change and close notifications, then checks the
 * stored text, the texts handed to the analysis, the messages sent back and the errors of later
 * requests. Position tests run once in UTF-8 and once in UTF-16, since the same character has a
 * different column in each. The last two tests cover the file name derived from a URI and the
 * reuse of a document's old analysis when its text changes.
 */
#include "src/lsp/document_changes.h"

#include <gtest/gtest.h>

#include <string>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

// Params of a didChange for kUri. In the calls, {"text", "x"} is one member, the braces around it
// make the object, and the next pair makes the array of changes. `changes` may also be something
// other than an array, to test how that is refused.
json changed(int version, json changes) {
  return {{"textDocument", {{"uri", kUri}, {"version", version}}},
          {"contentChanges", std::move(changes)}};
}

TEST(DocumentChangesTest, EachChangeIsAnalysedAndPublished) {
  TestSession s;
  s.initialize();
  s.open(kUri, "{ }\n", 1);
  std::vector<json> out = s.notify("textDocument/didChange", changed(2, {{{"text", "{ x; }\n"}}}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(out[0]["params"]["version"], 2);
  // A save sends nothing, and the list checked below shows that neither it nor the close runs the
  // analysis.
  EXPECT_TRUE(s.notify("textDocument/didSave", {{"textDocument", {{"uri", kUri}}}}).empty());
  out = s.notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
  ASSERT_EQ(out.size(), 1u);
  // The empty list clears the diagnostics the client still shows for the file.
  EXPECT_EQ(out[0]["params"], json({{"uri", kUri}, {"diagnostics", json::array()}}));
  EXPECT_EQ(s.analysed, (std::vector<std::string>{"{ }\n", "{ x; }\n"}));
  // A closed document gives invalid params, unlike a dropped one, which gives -32803.
  EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), -32602) << "closed";
}

// A client that sends ranges is served too; the range is in the session's
// encoding, here after a character of two bytes and one UTF-16 unit.
TEST(DocumentChangesTest, ARangedChangeReplacesItsRange) {
  for (const char* encoding : {"utf-8", "utf-16"}) {
    TestSession s;
    s.initialize({encoding});
    s.open(kUri, "/*\xC3\xA9*/ { a; }\n");
    const int64_t a = std::string(encoding) == "utf-8" ? 9 : 8;
    // The second range is the empty line after the final "\n", so its "x" is appended. One
    // notification carries both changes, and each range refers to the text the change before it
    // left.
    s.notify("textDocument/didChange",
             changed(2, {{{"range", range(0, a, 0, a + 1)}, {"text", "b + c"}},
                         {{"range", range(1, 0, 1, 0)}, {"text", "x"}}}));
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "/*\xC3\xA9*/ { b + c; }\nx")
        << encoding;
    EXPECT_EQ(s.analysed.size(), 2u) << "analysed once for all the changes";
  }
}

TEST(DocumentChangesTest, NotificationsThatNameNoOpenDocumentChangeNothing) {
  TestSession s;
  s.initialize();
  s.open(kUri, "{ }\n");
  const json bad[] = {
      nullptr,
      {{"contentChanges", json::array()}},
      {{"textDocument", {{"uri", "file:///elsewhere.src"}}}, {"contentChanges", json::array()}},
  };
  for (const json& params : bad) {
    EXPECT_TRUE(s.notify("textDocument/didChange", params).empty()) << params;
  }
  // The document is already open, and an opening without a text must not disturb it.
  EXPECT_TRUE(s.notify("textDocument/didOpen", {{"textDocument", {{"uri", kUri}}}}).empty());
  EXPECT_TRUE(s.notify("textDocument/didClose", {{"textDocument", 1}}).empty());
  EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "{ }\n");
  // Three changes, one opening and one close. These go to the session's log only; no message
  // reaches the client, as the empty results above show.
  EXPECT_EQ(s.logs.size(), 5u) << "each is logged";
}

// The client holds a text the server no longer knows, so the server must
// not answer from its own: it forgets the document until it is opened again.
TEST(DocumentChangesTest, AChangeThatCannotBeAppliedDropsTheDocument) {
  struct Case {
    json changes;
    const char* why;
  };
  const Case cases[] = {
      {"text", "no contentChanges"},
      {{{{"text", 5}}}, "a change without text"},
      {{{{"text", "ok"}}, {{"range", "0:0"}, {"text", "x"}}}, "a change with a malformed range"},
      {{{{"range", range(2, 0, 2, 0)}, {"text", "x"}}},
       "a change with a range past the document's last line"},
  };
  for (const Case& c : cases) {
    TestSession s;
    s.initialize();
    s.open(kUri, "{ }\n", 1);
    const std::string logged = "dropped " + std::string(kUri) +
                               " after a change that could not be applied: " + c.why +
                               ", until it is opened again";
    const std::vector<json> out = s.notify("textDocument/didChange", changed(2, c.changes));
    // The client gets the log message first, then the empty diagnostics that clear what it shows.
    ASSERT_EQ(out.size(), 2u) << c.why;
    EXPECT_EQ(out[0], json({{"jsonrpc", "2.0"},
                            {"method", "window/logMessage"},
                            {"params", {{"type", 1}, {"message", logged}}}}));
    EXPECT_EQ(out[1]["params"], json({{"uri", kUri}, {"diagnostics", json::array()}}));
    EXPECT_EQ(s.logs, std::vector<std::string>{logged});
    const json refused = s.request("textDocument/hover", at(0, 0));
    EXPECT_EQ(refused["error"]["code"], -32803);
    EXPECT_EQ(refused["error"]["message"],
              std::string(kUri) + " was dropped after a change that could not be applied: " +
                  c.why + "; it is served again once it is opened");
    // Even a whole text, which would not depend on the lost one, is refused: only an opening
    // brings the document back.
    EXPECT_TRUE(s.notify("textDocument/didChange", changed(3, {{{"text", "{ }"}}})).empty());
    EXPECT_EQ(s.analysed.size(), 1u) << "a later change is not taken";
    s.open(kUri, "{ x; }\n", 4);
    EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), 0) << "opened again";
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "{ x; }\n");
  }
}

// A lone surrogate escape and an invalid byte are read as U+FFFD, one UTF-16
// unit and three bytes, as the client counts the character it holds there.
TEST(DocumentChangesTest, ALoneSurrogateOrAnInvalidByteIsTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  for (const char* encoding : {"utf-8", "utf-16"}) {
    // Columns of the "b" in the opened text: one for the "a" plus the width of one replacement
    // character, so 4 to 5 in UTF-8 and 2 to 3 in UTF-16.
    const int64_t width = std::string(encoding) == "utf-8" ? 3 : 1;
    TestSession s;
    s.initialize({encoding});
    s.send(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
           R"({"uri":"file:///work/prog.src","version":1,"text":"a\ud800b\ud83d"}}})");
    ASSERT_EQ(s.server.documents.at(std::string(kUri)).text, "a" + r + "b" + r) << encoding;
    // Put together by hand because the JSON library's dump() throws by default on a string that is
    // not valid UTF-8. Only the range, which is plain ASCII, goes through it.
    s.send(
        "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didChange\",\"params\":{"
        "\"textDocument\":{\"uri\":\"file:///work/prog.src\",\"version\":2},"
        "\"contentChanges\":[{\"range\":" +
        range(0, 1 + width, 0, 2 + width).dump() + ",\"text\":\"\xFF\"}]}}");
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "a" + r + r + r) << encoding;
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).version, 2);
  }
}

// A message that is no JSON, even read leniently, and names a didChange of
// an open document may have changed it.
TEST(DocumentChangesTest, AChangeThatIsNoJsonDropsTheDocumentItNames) {
  TestSession s;
  s.initialize();
  s.open(kUri, "{ }\n");
  s.open("file:///work/other.src", "{ }\n");
  // The text holds a raw line break and a second "]" follows the array, so the message cannot be
  // parsed, yet its method and URI can still be made out.
  const std::vector<json> out =
      s.send(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":)"
             R"({"uri":"file:///work/prog.src"},"contentChanges":[{"text":"{ }
" }]]}})");
  // The parse error comes first, then the log message and the cleared diagnostics of the one
  // document named. The other open document must survive.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["error"]["code"], -32700);
  EXPECT_EQ(out[1]["method"], "window/logMessage");
  EXPECT_EQ(out[2]["params"]["uri"], kUri);
  EXPECT_EQ(s.server.documents.count("file:///work/other.src"), 1u);
  EXPECT_EQ(s.server.documents.count(std::string(kUri)), 0u);
}

// Ranged changes walk from one change's line to the next, so that many of
// them do not index the text each; here from both ends towards the middle.
TEST(DocumentChangesTest, ThousandsOfRangedChangesAreAppliedInOrder) {
  const int lines = 4000;
  std::string text;
  // Even lines end in "\n" and odd ones in "\r\n", so the walk has to count both kinds of line
  // end.
  for (int i = 0; i < lines; ++i) text += i % 2 == 0 ? "aaaa\n" : "aaaa\r\n";
  for (const char* encoding : {"utf-8", "utf-16"}) {
    TestSession s;
    s.initialize({encoding});
    s.open(kUri, text);
    json changes = json::array();
    for (int i = 0; i < lines; ++i) {
      const int line = i % 2 == 0 ? i / 2 : lines - 1 - i / 2;
      changes.push_back({{"range", range(line, 1, line, 3)}, {"text", "\xC3\xA9"}});
    }
    s.notify("textDocument/didChange", changed(2, changes));
    std::string expected;
    // The literals are split because "\xA9a" would be read as one longer hex escape, "a" being a
    // hex digit.
    for (int i = 0; i < lines; ++i)
      expected += i % 2 == 0 ? "a\xC3\xA9"
                               "a\n"
                             : "a\xC3\xA9"
                               "a\r\n";
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, expected) << encoding;
  }
}

TEST(DocumentChangesTest, TheAnalysisGetsTheFileNameOfTheUri) {
  // An escape is decoded, a host is dropped, "%2." stays because "." is no hex digit, and a URI of
  // another scheme is returned whole.
  EXPECT_EQ(name_from_uri("file:///home/ann/my%20prog.src"), "/home/ann/my prog.src");
  EXPECT_EQ(name_from_uri("file://host/share/a.src"), "/share/a.src");
  EXPECT_EQ(name_from_uri("file:///a%2.src"), "/a%2.src");
  EXPECT_EQ(name_from_uri("untitled:Untitled-1"), "untitled:Untitled-1");
}

// A change is answered as a fresh opening of its text is, whatever the
// document held before: the blocks of its last analysis and indexes, filled
// again, keep nothing of it, whether the text grows or shrinks.
TEST(DocumentChangesTest, AChangeIsAnsweredAsAFreshOpeningOfItsText) {
  std::string longer;
  for (int i = 0; i < 300; ++i) longer += "int g" + std::to_string(i) + ";\r\n";
  longer += "{\n";
  for (int i = 0; i < 300; ++i) {
    longer +=
        "  g" + std::to_string(i) + " = g" + std::to_string(299 - i) + " + 1; /* \xC3\xA9 */\n";
  }
  longer += "}\n";
  const std::string texts[] = {longer, std::string(sample_text()), "{ x; }\n", longer};
  const auto opening = [](int version, const std::string& text) {
    return json{{"textDocument",
                 {{"uri", kUri}, {"languageId", "talon"}, {"version", version}, {"text", text}}}};
  };
  const auto answers = [](TestSession& s) {
    json references = at(1, 5);
    references["context"] = {{"includeDeclaration", true}};
    const json document = {{"textDocument", {{"uri", kUri}}}};
    return json::array({s.request("textDocument/semanticTokens/full", document),
                        s.request("textDocument/references", references),
                        s.request("textDocument/hover", at(302, 3)),
                        s.request("textDocument/foldingRange", document)});
  };
  // This session lives through all the texts and carries its blocks from one to the next, while
  // each `fresh` one below sees a single text.
  TestSession s;
  s.server.analyze = {};
  s.initialize();
  s.notify("textDocument/didOpen", opening(1, "{ }\n"));
  int version = 1;
  for (const std::string& text : texts) {
    ++version;
    const std::vector<json> published =
        s.notify("textDocument/didChange", changed(version, {{{"text", text}}}));
    TestSession fresh;
    fresh.server.analyze = {};
    fresh.initialize();
    // Opened with the same version number, since the published diagnostics carry it and are
    // compared whole.
    const std::vector<json> opened = fresh.notify("textDocument/didOpen", opening(version, text));
    ASSERT_EQ(published.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(published[0], opened[0]) << version;
    EXPECT_EQ(answers(s), answers(fresh)) << version;
  }
}

}  // namespace
}  // namespace talint::lsp::test
