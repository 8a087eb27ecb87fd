// Runs the built talint binary, through the shell, in a scratch folder.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_files.h"

namespace talint_test {

inline constexpr const char* kBannerAndBlank =
    "<<<< Grammar checker for TALON--  talint 1.0 >>>>\n\n";

// The listing of "{ }" after its first line.
inline constexpr const char* kListingOfEmptyMain =
    "================== constant definitions ======================\n"
    "    no constants\n"
    "\n"
    "=============== global variable definitions ==================\n"
    "    no global variables\n"
    "\n"
    "================== prototype definitions =====================\n"
    "    no prototypes\n"
    "\n"
    "================== function definitions ======================\n"
    "function : <<<main>>>\n"
    "\n"
    "==================== total definitions =======================\n"
    "    LIBRARY :\n";

struct Outcome {
  int status = -1;  // the exit status, -1 when a signal ended the run
  int signal = 0;   // that signal
  std::string out;
  std::string err;
};

struct RunAs {
  uid_t uid = 0;  // 0: as the test runs
  gid_t gid = 0;
  std::string binary;  // the talint to run as that user; empty for the built one
};

// Starts `command` under sh in `folder`, standard output and error into
// out.txt and err.txt of `io`, and $TALINT naming the binary. The signals
// talint handles have their usual effect, whoever started the test.
inline pid_t start_shell(const std::filesystem::path& folder, const std::filesystem::path& io,
                         const std::string& command, RunAs as = {}) {
  pid_t child = fork();
  if (child != 0) return child;
  int out = open((io / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int err = open((io / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
  close(out);
  close(err);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) std::signal(s, SIG_DFL);
  if (as.uid != 0 && (setgid(as.gid) != 0 || setuid(as.uid) != 0)) _exit(126);
  setenv("TALINT", as.binary.empty() ? TALINT_BINARY : as.binary.c_str(), 1);
  if (chdir(folder.c_str()) != 0) _exit(126);
  execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
  _exit(127);
}

inline Outcome finish_shell(pid_t child, const std::filesystem::path& io) {
  int raw = 0;
  waitpid(child, &raw, 0);
  Outcome o;
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) o.signal = WTERMSIG(raw);
  o.out = read_file(io / "out.txt");
  o.err = read_file(io / "err.txt");
  std::filesystem::remove(io / "out.txt");
  std::filesystem::remove(io / "err.txt");
  return o;
}

class BinaryTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/talint-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    io_ = dir_ / "io";
    std::filesystem::create_directory(io_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs a shell command in `folder` (the scratch folder by default).
  Outcome shell(const std::string& command, const std::filesystem::path& folder = {},
                RunAs as = {}) {
    return finish_shell(start_shell(folder.empty() ? dir_ : folder, io_, command, as), io_);
  }

  // Where root would write anyway, the user nobody (65534) runs talint: a
  // copy of the binary in the scratch folder, since the build folder may be
  // closed to others (a checkout in a folder of mode 0700). Any other user
  // runs as itself. Sets `as`, or skips saying why it cannot (in CI, fails).
  void as_unprivileged_user(RunAs& as) {
    as = {};
    if (geteuid() != 0) return;
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::filesystem::path bin = dir_ / "bin";
    std::filesystem::create_directory(bin);
    ASSERT_EQ(chmod(bin.c_str(), 0755), 0);
    std::filesystem::copy_file(TALINT_BINARY, bin / "talint");
    ASSERT_EQ(chmod((bin / "talint").c_str(), 0755), 0);
    as = {65534, 65534, (bin / "talint").string()};
    const Outcome probe = shell("\"$TALINT\" --version", dir_, as);
    if (probe.status == 0) return;
    const std::string why = "uid 65534 cannot run a copy of talint in " + bin.string() +
                            " (is /tmp closed to others, or mounted noexec?): " + probe.err;
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << why;
  }

  // Runs `talint ARGS`, ARGS being shell words (redirections allowed).
  Outcome run(const std::string& args, const std::filesystem::path& folder = {}) {
    return shell("\"$TALINT\" " + args, folder);
  }

  std::filesystem::path dir_;
  std::filesystem::path io_;  // where standard output and error are caught
};

}  // namespace talint_test
