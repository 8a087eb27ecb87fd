#include <csignal>

#include "src/driver/command_line.h"

int main(int argc, char** argv) {
  // A closed pipe must not kill the run halfway through the listing: the
  // failed write is reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  return talint::run_command_line(argc, argv);
}
