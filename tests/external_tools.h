// For the tests that run a program from outside: the editor, the schema and
// SARIF validators. Where one is missing they skip, except under CI, whose
// script installs them all.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_files.h"

namespace talint_test {

// Where tests/npm/install.sh puts the npm packages.
inline std::filesystem::path npm_modules() {
  return std::filesystem::path(TALINT_SOURCE_DIR) / "build-npm" / "node_modules";
}

inline bool have_command(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command with its output in `output`; returns its exit status.
inline int run_shell(const std::string& command, std::string& output) {
  char pattern[] = "/tmp/talint-tool-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) return -1;
  close(fd);
  const int raw = std::system((command + " >" + pattern + " 2>&1 </dev/null").c_str());
  output = read_file(pattern);
  std::filesystem::remove(pattern);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A scratch folder that is removed at the end of its scope.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    char pattern[] = "/tmp/talint-format-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~ScratchFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

}  // namespace talint_test

#define TALINT_REQUIRE_TOOL(available, what)                                       \
  do {                                                                             \
    if (!(available)) {                                                            \
      if (std::getenv("CI")) FAIL() << what << " is missing; .ci/run installs it"; \
      GTEST_SKIP() << what << " is missing (.ci/run installs it); not tried";      \
    }                                                                              \
  } while (0)
