/*
 * Checks the framing by writing what the reader returns as a short string and comparing it with
 * the expected one. The table runs each stream through `read_all` whole and in small pieces, since
 * the result must not depend on where the bytes are split. The other tests check the length
 * written by `frame` and how much the buffer holds, both while junk is skipped and over many good
 * messages.
 */
#include "src/lsp/framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talint::lsp {
namespace {

// What the reader gives until it needs more: "!" for a header skipped, each
// body in brackets.
std::string take_frames(FrameReader& reader) {
  std::string seen;
  // Stops at `need_more`, as the reader needs another feed to get further. The body is copied into
  // `seen` here, before a feed can invalidate the view.
  for (Frame f = next_frame(reader); f.status != FrameStatus::need_more; f = next_frame(reader)) {
    seen += f.status == FrameStatus::bad_header ? "!" : "[" + std::string(f.body) + "]";
  }
  return seen;
}

// The bodies read from the stream fed in pieces of `piece` bytes (0: whole),
// with "!" standing for each bad header skipped and "..." at the end when a
// message is left unfinished.
std::string read_all(const std::string& stream, std::size_t piece) {
  FrameReader reader;
  std::string seen;
  // The `at == 0` lets an empty stream be fed once; the break on `n == 0` then ends the loop,
  // which would otherwise not advance.
  for (std::size_t at = 0; at < stream.size() || at == 0;) {
    const std::size_t n = piece == 0 ? stream.size() : std::min(piece, stream.size() - at);
    feed(reader, std::string_view(stream).substr(at, n));
    at += n;
    seen += take_frames(reader);
    if (n == 0) break;
  }
  if (inside_message(reader)) seen += "...";
  return seen;
}

struct FramingCase {
  const char* what;
  std::string stream;
  const char* seen;
};

class FramingTable : public testing::TestWithParam<FramingCase> {};

TEST_P(FramingTable, ReadsTheSameInAnyPieces) {
  // Pieces of one byte split the header end and the field name at each possible place, which tests
  // the three bytes `next_frame` steps back and the tail kept while skipping.
  for (std::size_t piece : {0, 1, 2, 7}) {
    EXPECT_EQ(read_all(GetParam().stream, piece), GetParam().seen)
        << GetParam().what << ", in pieces of " << piece;
  }
}

// The numbers sit around the bounds: 268435456 is exactly `kMaxBody` and is waited for, one more
// is skipped, and 70000 letters exceed the 65536 bytes of `kMaxHeaderBlock`. In the last case the
// block's own first length must not be found again, so reading resumes at the second.
INSTANTIATE_TEST_SUITE_P(
    Streams, FramingTable,
    testing::Values(
        FramingCase{"one message", "Content-Length: 2\r\n\r\n{}", "[{}]"},
        FramingCase{"two back to back", "Content-Length: 1\r\n\r\naContent-Length: 2\r\n\r\nbc",
                    "[a][bc]"},
        FramingCase{"other fields, any case, blanks around the value",
                    "content-type: application/vscode-jsonrpc; charset=utf-8\r\n"
                    "CONTENT-LENGTH:  3 \r\n\r\nabc",
                    "[abc]"},
        FramingCase{"an empty body", "Content-Length: 0\r\n\r\nContent-Length: 1\r\n\r\nx",
                    "[][x]"},
        FramingCase{"a body holding a header end", "Content-Length: 8\r\n\r\n\r\n\r\nab\r\n",
                    "[\r\n\r\nab\r\n]"},
        FramingCase{"a line without a colon", "hello\r\n\r\nContent-Length: 1\r\n\r\nx", "![x]"},
        FramingCase{"no length", "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nx", "![x]"},
        FramingCase{"a length that is no number",
                    "Content-Length: -1\r\n\r\nContent-Length: 1\r\n\r\nx", "![x]"},
        FramingCase{"a length past 64 bits",
                    "Content-Length: 99999999999999999999\r\n\r\nContent-Length: 1\r\n\r\nx",
                    "![x]"},
        // What is left of a message whose length was too short runs into the
        // next header; reading resumes at that header.
        FramingCase{"the tail of a body before a header",
                    "Content-Length: 1\r\n\r\nabcContent-Length: 1\r\n\r\nx", "[a]![x]"},
        FramingCase{"a length past the end", "Content-Length: 10\r\n\r\nabc", "..."},
        FramingCase{"a header never ended", "Content-Length: 1\r\n", "..."},
        FramingCase{"a length over the bound is skipped up to the next length field",
                    "Content-Length: 268435457\r\n\r\nab\r\n\r\nCONTENT-length: 1\r\n\r\nx",
                    "![x]"},
        FramingCase{"a length up to the bound is waited for",
                    "Content-Length: 268435456\r\n\r\nabc", "..."},
        FramingCase{"a huge length skipped to the end",
                    "Content-Length: 1000000000000000000\r\n\r\nabc", "!..."},
        FramingCase{"a header block over the bound",
                    "X: " + std::string(70000, 'a') + "\r\n\r\nContent-Length: 1\r\n\r\nx", "![x]"},
        FramingCase{"a header block over the bound that began with a length",
                    "Content-Length: 1\r\nX: " + std::string(70000, 'a') +
                        "\r\nContent-Length: 2\r\n\r\nxy",
                    "![xy]"}));

// The accented letter takes two bytes in UTF-8, so the body has nine characters but a length of
// 10.
TEST(FramingTest, FramesWithTheBodyLengthInBytes) {
  EXPECT_EQ(frame("{\"a\":\"\xC3\xA9\"}"), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
}

// An endless header, or a body too long to wait for, is dropped as it comes.
TEST(FramingTest, HoldsLittleOfWhatItSkips) {
  // The first start runs into the header bound, the second into the body bound, so both ways into
  // skipping are covered.
  for (const std::string& start :
       {std::string("X-Junk: "), std::string("Content-Length: 1000000000000000000\r\n\r\n")}) {
    FrameReader reader;
    std::string seen;
    feed(reader, start);
    const std::string junk(1 << 16, 'j');
    // 160 pieces of 65536 bytes make 10 MiB, far more than the 262144 bytes the buffer must stay
    // under.
    for (int i = 0; i < 160; ++i) {
      feed(reader, junk);
      seen += take_frames(reader);
      ASSERT_LT(reader.buffer.size(), std::size_t{4} << 16) << start;
    }
    // A good message straight after the junk must still be found. The single "!" shows that one
    // skip is reported once, however many feeds it lasts.
    feed(reader, frame("{}"));
    seen += take_frames(reader);
    EXPECT_EQ(seen, "![{}]") << start;
  }
}

TEST(FramingTest, KeepsTheBufferToWhatIsPending) {
  FrameReader reader;
  // The header takes 24 bytes, so a message is 1024 bytes and the thousand of them about a
  // million.
  const std::string message = frame(std::string(1000, 'x'));
  for (int i = 0; i < 1000; ++i) {
    feed(reader, message);
    ASSERT_EQ(next_frame(reader).status, FrameStatus::message);
  }
  // `feed` drops taken bytes once `start` passes 4096, here after five messages, so the buffer
  // peaks at 5120 bytes, well below the limit of 16384.
  EXPECT_LT(reader.buffer.size(), 16 * message.size());
}

}  // namespace
}  // namespace talint::lsp
