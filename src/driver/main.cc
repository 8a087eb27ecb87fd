#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "src/driver/command_line.h"
#include "src/driver/listing_file.h"

namespace {

// Removes the unfinished listings, then dies of the signal as if unhandled.
extern "C" void remove_temporary_listing(int signal_number) {
  talint::remove_temporary_listings();
  raise(signal_number);  // the handler was reset on entry
}

// Process-wide set-up that a test or fuzzer calling run_command_line must not
// get. False when the process cannot be made safe to run.
bool set_up_process() {
  // A closed descriptor 0, 1 or 2 would be taken by the source or the
  // listing, and the diagnostics written into the listing.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", O_RDWR);
    if (opened != fd) return false;
  }
  // A closed pipe or the file size limit must not kill the run halfway
  // through the listing: the failed write is reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_IGN) continue;  // ignored by whoever started us, as with nohup
    action.sa_handler = remove_temporary_listing;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!set_up_process()) return talint::kExitCouldNotRun;
  return talint::run_command_line(argc, argv);
}
