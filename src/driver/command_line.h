// The command line: `talint [OPTION]... [--] SOURCE...`.
#pragma once

#include <string>

namespace talint {

inline constexpr int kExitClean = 0;
inline constexpr int kExitCouldNotRun = 1;
inline constexpr int kExitErrorsFound = 2;

// The source name's folder as it is, its file name up to the first '.' that
// does not begin it, then ".lst": "a.d/prog.src" gives "a.d/prog.lst".
std::string derive_listing_name(const std::string& source_name);

// Runs talint as a command; returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace talint
