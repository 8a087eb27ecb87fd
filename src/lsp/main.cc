// talint-lsp: the checker as a language server on standard input and output.
// It writes no file; what it has to say besides the protocol goes to
// standard error.
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "src/lsp/message_loop.h"

namespace {

std::size_t read_input(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

bool write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--stdio") continue;  // what clients pass to ask for this transport
    if (arg == "--version") {
      std::printf("talint-lsp %s\n", TALINT_VERSION);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::printf(
          "Usage: talint-lsp [--stdio]\n"
          "A language server for TALON--: speaks the Language Server Protocol\n"
          "on standard input and output, to be started by an editor.\n");
      return 0;
    }
    std::fprintf(stderr, "talint-lsp: unknown option '%s' (try --help)\n", argv[i]);
    return 1;
  }
  // A client that has gone away must end the session through a failed
  // write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
  // Each change brings a document's whole text and makes its analysis
  // again (the analysis and the line index fill the largest blocks of the
  // last ones again). With a fixed threshold the other large blocks, the
  // text among them, are mapped and go back to the system when freed, so
  // the memory stays that of the documents: in the heap, one change's text
  // would leave a hole that the next fills only in part, and the threshold
  // that glibc raises by itself would keep such blocks there too. Below it
  // stay the answers of a request (the references of a name used thousands
  // of times), which come and go before anything else is made.
  mallopt(M_MMAP_THRESHOLD, 2 << 20);
#endif
  talint::lsp::Server server;
  server.log = [](std::string_view text) {
    std::fprintf(stderr, "talint-lsp: %.*s\n", static_cast<int>(text.size()), text.data());
  };
  talint::lsp::Channel channel{read_input, write_output};
  return talint::lsp::serve(server, channel);
}
