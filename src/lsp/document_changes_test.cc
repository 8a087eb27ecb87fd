/*
 * Sends open, change, save and close notifications through a session and checks what is published,
 * what is analysed and what text the store holds afterwards. The session records the analysed
 * texts and the log lines, which lets the tests count analyses and refusals. The last test covers
 * the turning of URIs into file names by itself.
 */
#include "src/lsp/document_changes.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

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
  EXPECT_TRUE(s.notify("textDocument/didSave", {{"textDocument", {{"uri", kUri}}}}).empty());
  out = s.notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
  ASSERT_EQ(out.size(), 1u);
  // Closing publishes an empty list, which clears the diagnostics the client still shows.
  EXPECT_EQ(out[0]["params"], json({{"uri", kUri}, {"diagnostics", json::array()}}));
  // Two analyses for four notifications: saving and closing cause none.
  EXPECT_EQ(s.analysed, (std::vector<std::string>{"{ }\n", "{ x; }\n"}));
  // -32602 is JSON-RPC's "invalid params": the document is no longer in the store.
  EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), -32602) << "closed";
}

// A client that sends ranges is served too; the range is in the session's
// encoding, here after a character of two bytes and one UTF-16 unit.
TEST(DocumentChangesTest, ARangedChangeReplacesItsRange) {
  for (const char* encoding : {"utf-8", "utf-16"}) {
    TestSession s;
    s.initialize({encoding});
    s.open(kUri, "/*\xC3\xA9*/ { a; }\n");
    // The é takes bytes 2 and 3, so the a stands at byte 9 but at UTF-16 unit 8.
    const int64_t a = std::string(encoding) == "utf-8" ? 9 : 8;
    // The second range is the empty one after the final newline, so its x is appended to the text
    // the first change left.
    s.notify("textDocument/didChange",
             changed(2, {{{"range", range(0, a, 0, a + 1)}, {"text", "b + c"}},
                         {{"range", range(1, 0, 1, 0)}, {"text", "x"}}}));
    EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "/*\xC3\xA9*/ { b + c; }\nx")
        << encoding;
    EXPECT_EQ(s.analysed.size(), 2u) << "analysed once for all the changes";
  }
}

TEST(DocumentChangesTest, MalformedNotificationsChangeNothing) {
  TestSession s;
  s.initialize();
  s.open(kUri, "{ }\n");
  // The fourth entry starts with a valid change to "ok", which must be dropped together with the
  // malformed one after it.
  const json bad[] = {
      nullptr,
      changed(2, "text"),
      changed(2, {{{"text", 5}}}),
      changed(2, {{{"text", "ok"}}, {{"range", "0:0"}, {"text", "x"}}}),
      {{"textDocument", {{"uri", "file:///elsewhere.src"}}}, {"contentChanges", json::array()}},
  };
  for (const json& params : bad) {
    EXPECT_TRUE(s.notify("textDocument/didChange", params).empty()) << params;
  }
  EXPECT_TRUE(s.notify("textDocument/didOpen", {{"textDocument", {{"uri", kUri}}}}).empty());
  EXPECT_TRUE(s.notify("textDocument/didClose", {{"textDocument", 1}}).empty());
  EXPECT_EQ(s.server.documents.at(std::string(kUri)).text, "{ }\n");
  // Five changes, an open without a text and a close without a URI.
  EXPECT_EQ(s.logs.size(), 7u) << "each is logged";
}

TEST(DocumentChangesTest, TheAnalysisGetsTheFileNameOfTheUri) {
  EXPECT_EQ(name_from_uri("file:///home/ann/my%20prog.src"), "/home/ann/my prog.src");
  EXPECT_EQ(name_from_uri("file://host/share/a.src"), "/share/a.src");
  EXPECT_EQ(name_from_uri("file:///a%2.src"), "/a%2.src");
  EXPECT_EQ(name_from_uri("untitled:Untitled-1"), "untitled:Untitled-1");
}

}  // namespace
}  // namespace talint::lsp::test
