// The server on a byte stream: framed messages in, framed answers out, until
// the client says exit or the input ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "src/lsp/server.h"

namespace talint::lsp {

struct Channel {
  // Reads up to `size` bytes; 0 at the end of the input.
  std::function<std::size_t(char* buffer, std::size_t size)> read;
  // Writes all the bytes; false when the client can no longer take them.
  std::function<bool(std::string_view bytes)> write;
};

// Returns the process's exit status: 0 after shutdown and exit, 1 when the
// client exits without shutdown, the input ends first, or output fails.
int serve(Server& server, Channel& channel);

}  // namespace talint::lsp
