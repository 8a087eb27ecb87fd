/*
 * Feeds chunks of input to a frame reader and lets the server handle each complete message,
 * writing its answers before taking the next.
 */
#include "src/lsp/message_loop.h"

#include <string>
#include <vector>

#include "src/lsp/framing.h"

namespace talint::lsp {

int serve(Server& server, Channel& channel) {
  FrameReader reader;
  std::vector<std::string> out;
  std::vector<char> chunk(1 << 16);
  while (server.phase != Phase::exited) {
    const std::size_t got = channel.read(chunk.data(), chunk.size());
    if (got == 0) break;
    feed(reader, std::string_view(chunk.data(), got));
    // A chunk may hold several messages or a part of one, so frames are drained until more bytes
    // are needed.
    for (;;) {
      Frame f = next_frame(reader);
      if (f.status == FrameStatus::need_more) break;
      if (f.status == FrameStatus::bad_header) {
        server.log("skipped a message with " + f.problem);
        continue;
      }
      handle_message(server, f.body, out);
      for (const std::string& body : out) {
        if (!channel.write(frame(body))) return 1;
      }
      out.clear();
      // Returning here leaves messages behind an exit in the same chunk unhandled.
      if (server.phase == Phase::exited) return server.exit_status;
    }
  }
  if (server.phase == Phase::exited) return server.exit_status;
  if (inside_message(reader)) server.log("the input ended inside a message");
  return server.phase == Phase::shutting_down ? 0 : 1;
}

}  // namespace talint::lsp
