/*
 * Runs whole sessions of serve over an in-memory channel and checks the exit status, the answers
 * and the log. A string of framed messages plays the client; serve_bytes feeds it in pieces of a
 * chosen size, collects what the server writes and takes that apart again with the frame reader.
 * The small builders make the frames, so a test lists only what the client says.
 */
#include "src/lsp/message_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "src/lsp/framing.h"
#include "src/lsp/json_rpc.h"

namespace talint::lsp {
namespace {

struct Served {
  int status;
  std::vector<json> answers;
  std::vector<std::string> logs;
};

// Serves the stream, read `piece` bytes at a time, and reads back its answers.
Served serve_bytes(const std::string& stream, std::size_t piece = 4096, bool writable = true) {
  Served run{};
  Server server;
  server.log = [&](std::string_view text) { run.logs.emplace_back(text); };
  std::size_t at = 0;
  std::string written;
  Channel channel{[&](char* buffer, std::size_t size) {
                    // The least of the buffer, the piece and what is left, so the reader returns 0
                    // once the stream is used up, which a Channel takes as the end of the input.
                    const std::size_t n = std::min({size, piece, stream.size() - at});
                    stream.copy(buffer, n, at);
                    at += n;
                    return n;
                  },
                  [&](std::string_view bytes) {
                    // The bytes are kept even when the write then reports failure, so the answers
                    // show what the server tried to send.
                    written += bytes;
                    return writable;
                  }};
  run.status = serve(server, channel);
  FrameReader reader;
  feed(reader, written);
  for (Frame f = next_frame(reader); f.status == FrameStatus::message; f = next_frame(reader)) {
    run.answers.push_back(json::parse(f.body));
  }
  EXPECT_FALSE(inside_message(reader)) << "every answer is a whole message";
  return run;
}

std::string message(const json& m) { return frame(to_text(m)); }

std::string request(int id, const char* method, json params = json::object()) {
  return message({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

std::string notification(const char* method) {
  return message({{"jsonrpc", "2.0"}, {"method", method}});
}

TEST(MessageLoopTest, ASessionEndsWithTheStatusOfItsExit) {
  const std::string start = request(1, "initialize") + notification("initialized");
  struct Case {
    const char* what;
    std::string stream;
    int status;
    std::size_t answers;
  };
  // Requests get one answer each and notifications none, so initialize and shutdown make 2. The
  // status hangs on whether shutdown came before the end, be that end an exit or the last byte of
  // the input.
  const Case cases[] = {
      {"shutdown and exit", start + request(2, "shutdown") + notification("exit"), 0, 2},
      {"exit without shutdown", start + notification("exit"), 1, 1},
      {"the input ends after shutdown", start + request(2, "shutdown"), 0, 2},
      {"the input ends without shutdown", start, 1, 1},
      {"nothing after exit is read",
       start + request(2, "shutdown") + notification("exit") + request(3, "shutdown"), 0, 2},
      {"no input at all", "", 1, 0},
  };
  for (const Case& c : cases) {
    // A pipe may split a message anywhere, so single bytes must give the same result as large
    // pieces.
    for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
      const Served run = serve_bytes(c.stream, piece);
      EXPECT_EQ(run.status, c.status) << c.what;
      EXPECT_EQ(run.answers.size(), c.answers) << c.what;
    }
  }
}

TEST(MessageLoopTest, MalformedFramesAreSkippedAndTheSessionGoesOn) {
  // Faults in the framing are only logged, bad JSON is both logged and answered, and an unknown
  // method is only answered: hence 4 answers and 4 log lines. The last message breaks off after 2
  // of its 500 bytes, but shutdown came before it, so the status is still 0.
  const std::string stream = "Content-Lenght: 5\r\n\r\n" + request(1, "initialize") +
                             frame("{not json") + "garbage\r\n" + request(2, "hover/what") +
                             request(3, "shutdown") + "Content-Length: 500\r\n\r\n{}";
  const Served run = serve_bytes(stream, 3);
  ASSERT_EQ(run.answers.size(), 4u);
  EXPECT_EQ(run.answers[0]["id"], 1);
  EXPECT_EQ(run.answers[1]["error"]["code"], -32700);
  EXPECT_EQ(run.answers[2]["error"]["code"], -32601);
  EXPECT_EQ(run.answers[3]["id"], 3);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.logs,
            (std::vector<std::string>{"skipped a message with a header without Content-Length",
                                      "a message that is no valid JSON: an object member without "
                                      "a quoted name at byte 1",
                                      "skipped a message with a header line without a colon",
                                      "the input ended inside a message"}));
}

TEST(MessageLoopTest, AClientThatCannotBeWrittenToEndsTheSession) {
  // Shutdown is in the stream, yet the status is 1: a failed write outweighs it.
  const Served run = serve_bytes(request(1, "initialize") + request(2, "shutdown"), 4096, false);
  EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace talint::lsp
