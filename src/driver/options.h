// The command line as a plain struct: `talint [OPTION]... [--] SOURCE...`.
// Parsing reads only its arguments and prints nothing, so every form of the
// command line is tested without a process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/ground/rules.h"

namespace talint {

enum class OutputFormat : uint8_t { classic, gnu, pretty, json, sarif, github, junit };
enum class ColorMode : uint8_t { automatic, always, never };
// What makes the exit status 2: any diagnostic reported (the default), an
// error, a warning or error (which the junit output tells from the
// default: only then are warnings failures), or nothing.
enum class FailOn : uint8_t { any, error, warning, never };
// --fix applies the safe fixes and reports what is left; --diff shows them.
enum class FixMode : uint8_t { none, fix, diff };

enum class CommandAction : uint8_t {
  check,          // check `sources`
  help,           // print help_text() on standard output, status 0
  version,        // print version_text() on standard output, status 0
  list_rules,     // print the rules, as a table or with -f json a document, status 0
  explain,        // print what the rule `explain` names is about, status 0
  classic_usage,  // no argument at all: the banner and "Usage: talint source", status 1
  bad_usage,      // print `error` on standard error, status 1
};

struct Options {
  CommandAction action = CommandAction::check;
  OutputFormat format = OutputFormat::classic;
  bool no_listing = false;
  std::optional<std::string> listing;  // --listing=FILE, only with one source
  std::string stdin_name = "<stdin>";  // the name standard input goes by
  ColorMode color = ColorMode::automatic;
  std::optional<RuleMask> select;  // --select: the rules reported; every rule when none is
  RuleMask ignore = 0;             // --ignore: the rules not reported, whatever is selected
  FailOn fail_on = FailOn::any;
  std::string explain;  // the rule --explain names
  FixMode fix = FixMode::none;
  unsigned jobs = 1;                 // sources checked at once; 0: one per core
  bool statistics = false;           // a count per rule after the diagnostics
  bool quiet = false;                // nothing for a source without a diagnostic
  std::vector<std::string> sources;  // in order; "-" is standard input
  std::string error;                 // for bad_usage: one line, line end included
};

inline constexpr std::string_view kStdinSource = "-";
inline constexpr unsigned kMaxJobs = 256;  // sources checked at once, at most

// The rules a check reports under these options.
inline RuleMask reported_rules(const Options& options) {
  return reported_rules(options.select, options.ignore);
}

// `args` without the program's name. Options may follow sources, as GNU
// tools allow; "--" ends them.
Options parse_options(std::span<const std::string_view> args);
Options parse_options(int argc, const char* const* argv);

// Whether `pretty` output is coloured: auto colours a terminal unless
// NO_COLOR is set and not empty or TERM is "dumb"; `no_color` and `term` are
// the variables' values, null when unset.
bool use_color(ColorMode mode, bool stdout_is_terminal, const char* no_color, const char* term);

std::string_view help_text();
std::string_view version_text();

}  // namespace talint
