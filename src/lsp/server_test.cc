// The session's lifecycle and the answers to malformed messages.
#include "src/lsp/server.h"

#include <gtest/gtest.h>

#include "src/lsp/test_session.h"

namespace talint::lsp::test {
namespace {

TEST(ServerTest, BeforeInitializeRequestsAreRefusedAndNotificationsDropped) {
  TestSession s;
  // -32002 is the protocol's "server not initialized" code. Even shutdown gets it here, so a
  // session cannot leave its starting phase that way.
  EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), -32002);
  EXPECT_EQ(s.error_of("shutdown", nullptr), -32002);
  s.open(kUri, "{ }");
  // The two messages counted are the error answers to the requests above, so the dropped didOpen
  // added neither a message nor an analysis.
  EXPECT_TRUE(s.sent.size() == 2 && s.analysed.empty()) << "didOpen must be dropped";
  s.initialize();
  // The same request now passes the lifecycle check and fails on its params instead, because its
  // document is not among the open ones.
  EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), -32602) << "the open was dropped";
}

TEST(ServerTest, InitializeNegotiatesThePositionEncoding) {
  struct Case {
    std::vector<std::string> offered;
    const char* chosen;
  };
  // UTF-8 wins wherever it stands in the client's list, as the first case shows by offering it
  // second. UTF-16, the protocol's default, is the answer when UTF-8 is not offered, even for an
  // empty list.
  for (const Case& c : {Case{{"utf-16", "utf-8"}, "utf-8"}, Case{{"utf-8"}, "utf-8"},
                        Case{{"utf-32", "utf-16"}, "utf-16"}, Case{{}, "utf-16"}}) {
    TestSession s;
    const json result = s.initialize(c.offered);
    EXPECT_EQ(result["capabilities"]["positionEncoding"], c.chosen);
    // The announced encoding and the session's own must agree. Otherwise columns after a non-ASCII
    // character would be counted in one unit by the client and in another by the server.
    EXPECT_EQ(s.server.encoding,
              std::string(c.chosen) == "utf-8" ? PositionEncoding::utf8 : PositionEncoding::utf16);
  }
}

TEST(ServerTest, InitializeAnnouncesEveryFeature) {
  TestSession s;
  const json caps = s.initialize({}, {{"rename", {{"prepareSupport", true}}}})["capabilities"];
  // A change value of 1 means full synchronisation: each didChange carries the whole text, not
  // edits to it. Saves are announced without text, since the server already holds it.
  EXPECT_EQ(caps["textDocumentSync"],
            json({{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}));
  for (const char* provider :
       {"documentSymbolProvider", "definitionProvider", "declarationProvider", "referencesProvider",
        "documentHighlightProvider", "hoverProvider", "foldingRangeProvider"}) {
    EXPECT_EQ(caps[provider], true) << provider;
  }
  EXPECT_TRUE(caps["completionProvider"].is_object());
  // "(" opens a call and "," moves on to its next parameter, the two moments when the help has to
  // be asked for again.
  EXPECT_EQ(caps["signatureHelpProvider"], json({{"triggerCharacters", {"(", ","}}}));
  EXPECT_EQ(caps["renameProvider"], json({{"prepareProvider", true}}));
  // Rename options only for a client that can prepare a rename.
  TestSession plain;
  EXPECT_EQ(plain.initialize()["capabilities"]["renameProvider"], true);
}

TEST(ServerTest, ShutdownThenExitEndsWithZeroAndExitAloneWithOne) {
  TestSession s;
  s.initialize();
  EXPECT_EQ(s.request("shutdown", nullptr), nullptr);
  // After shutdown a request is an invalid one, -32600, and no longer -32002, because this session
  // has been initialized.
  EXPECT_EQ(s.error_of("textDocument/hover", at(0, 0)), -32600);
  EXPECT_EQ(s.error_of("initialize", json::object()), -32600);
  s.open(kUri, "{ }");
  EXPECT_TRUE(s.analysed.empty()) << "notifications after shutdown are dropped";
  s.notify("exit", nullptr);
  EXPECT_EQ(s.server.phase, Phase::exited);
  EXPECT_EQ(s.server.exit_status, 0);

  // Exit is obeyed in the starting phase too, where other notifications are dropped. Without a
  // shutdown before it the status is 1, whether or not the session was initialized.
  for (bool initialized : {false, true}) {
    TestSession early;
    if (initialized) early.initialize();
    early.notify("exit", nullptr);
    EXPECT_EQ(early.server.phase, Phase::exited);
    EXPECT_EQ(early.server.exit_status, 1);
  }
}

TEST(ServerTest, AnswersUnknownRequestsAndIgnoresUnknownNotifications) {
  TestSession s;
  s.initialize();
  EXPECT_EQ(s.error_of("textDocument/formatting", at(0, 0)), -32601);
  // The "$/" prefix lets a server ignore a notification, but a request still has to be answered,
  // so it gets "method not found" like the one above.
  EXPECT_EQ(s.error_of("$/unknown", nullptr), -32601);
  // A second initialize is a known method at the wrong time, hence "invalid request" and not
  // "method not found".
  EXPECT_EQ(s.error_of("initialize", json::object()), -32600);
  for (const char* method :
       {"$/cancelRequest", "$/setTrace", "workspace/didChangeConfiguration", "no/such"}) {
    EXPECT_TRUE(s.notify(method, {{"id", 1}}).empty()) << method;
  }
}

// Each malformed message gets the error the protocol gives, with the id when
// one can be read, and the session goes on.
TEST(ServerTest, MalformedMessagesGetTheirErrors) {
  struct Case {
    const char* body;
    int code;
    json id;
  };
  // Bodies that do not parse as JSON get -32700. JSON that is no valid request gets -32600,
  // including arrays, so batches are refused. Ids 4, "x" and 5 come back although the rest of
  // their message is wrong. An object or 1.5 is no valid id, so the answer carries null.
  const Case cases[] = {
      {"", -32700, nullptr},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,", -32700, nullptr},
      {"\xFF\xFE{}", -32700, nullptr},
      {"[1,2]", -32600, nullptr},
      {"[]", -32600, nullptr},
      {"\"text\"", -32600, nullptr},
      {"{}", -32600, nullptr},
      {"{\"id\":4,\"method\":\"shutdown\"}", -32600, 4},
      {"{\"jsonrpc\":\"1.0\",\"id\":\"x\",\"method\":\"shutdown\"}", -32600, "x"},
      {"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":7}", -32600, 5},
      {"{\"jsonrpc\":\"2.0\",\"id\":{\"a\":1},\"method\":\"shutdown\"}", -32600, nullptr},
      {"{\"jsonrpc\":\"2.0\",\"id\":1.5,\"method\":\"shutdown\"}", -32600, nullptr},
  };
  // All cases share one session, so a body that upset its state would show in the cases after it,
  // or in the shutdown at the end.
  TestSession s;
  s.initialize();
  for (const Case& c : cases) {
    const std::vector<json> answers = s.send(c.body);
    ASSERT_EQ(answers.size(), 1u) << c.body;
    EXPECT_EQ(answers[0]["error"]["code"], c.code) << c.body;
    EXPECT_EQ(answers[0]["id"], c.id) << c.body;
    EXPECT_EQ(answers[0]["jsonrpc"], "2.0");
  }
  // With an id and a result but no method this is a response, which must not be answered, not even
  // with an error.
  EXPECT_TRUE(s.send("{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":null}").empty())
      << "a response is no request";
  EXPECT_EQ(s.request("shutdown", nullptr), nullptr);
}

TEST(ServerTest, ParamsOfTheWrongShapeAreInvalidParams) {
  TestSession s(sample_analysis());
  s.initialize();
  s.open(kUri, sample_text());
  const json doc = {{"uri", kUri}};
  // In order: params null, then an array; no position; a line that is a string, negative, then
  // fractional; no character; a URI that is a number; a textDocument that is a string. The
  // document itself is open, so only the shape can cause the error.
  const json bad[] = {
      nullptr,
      json::array(),
      {{"textDocument", doc}},
      {{"textDocument", doc}, {"position", {{"line", "1"}, {"character", 0}}}},
      {{"textDocument", doc}, {"position", {{"line", -1}, {"character", 0}}}},
      {{"textDocument", doc}, {"position", {{"line", 1.5}, {"character", 0}}}},
      {{"textDocument", doc}, {"position", {{"line", 0}}}},
      {{"textDocument", {{"uri", 7}}}, {"position", position(0, 0)}},
      {{"textDocument", "file:///work/prog.src"}, {"position", position(0, 0)}},
  };
  for (const char* method :
       {"textDocument/definition", "textDocument/declaration", "textDocument/references",
        "textDocument/documentHighlight", "textDocument/hover", "textDocument/completion",
        "textDocument/prepareRename", "textDocument/rename", "textDocument/signatureHelp"}) {
    for (const json& params : bad) {
      EXPECT_EQ(s.error_of(method, params), -32602) << method << " " << params;
    }
    // Here the shape is right and only the URI is unknown, which gives the same code as a wrong
    // shape.
    json other = at(0, 0);
    other["textDocument"]["uri"] = "file:///work/other.src";
    EXPECT_EQ(s.error_of(method, other), -32602) << method << " on a document not open";
  }
  for (const char* method : {"textDocument/documentSymbol", "textDocument/semanticTokens/full",
                             "textDocument/foldingRange"}) {
    EXPECT_EQ(s.error_of(method, {{"textDocument", 3}}), -32602) << method;
  }
  // The document and position are well formed in both requests below, so the refusal can come only
  // from the extra member: includeDeclaration must be a boolean and newName a string.
  json references = at(4, 3);
  references["context"] = {{"includeDeclaration", "yes"}};
  EXPECT_EQ(s.error_of("textDocument/references", references), -32602);
  json renamed = at(4, 3);
  renamed["newName"] = 5;
  EXPECT_EQ(s.error_of("textDocument/rename", renamed), -32602);
  // The lifecycle is checked before the params. The array would be invalid params in a fresh
  // session, as the string below is, but a running one answers -32600 first.
  EXPECT_EQ(s.error_of("initialize", json::array()), -32600) << "already initialized";
  TestSession fresh;
  EXPECT_EQ(fresh.error_of("initialize", "x"), -32602);
}

TEST(ServerTest, PositionsOutsideTheDocumentAreItsNearestEnd) {
  TestSession s(sample_analysis());
  s.initialize();
  s.open(kUri, sample_text());
  EXPECT_EQ(s.request("textDocument/hover", at(999, 0)), nullptr);
  // 2147483647 is the largest 32-bit signed value, so going past the end must neither overflow nor
  // fail. The answers are ordinary empty ones, not errors.
  EXPECT_EQ(s.request("textDocument/definition", at(4, 2147483647)), nullptr);
  EXPECT_TRUE(s.request("textDocument/completion", at(2147483647, 5)).contains("items"));
}

}  // namespace
}  // namespace talint::lsp::test
