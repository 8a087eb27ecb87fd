/*
 * Turns the arguments of a command line into an Options value, and supplies the help and version
 * texts and the decision on colour. parse_options walks the arguments once, left to right, sending
 * long options through the kLongOptions table and short ones through a cluster loop. Both end in
 * apply, which alone turns an option into settings. All steps share one Parser, whose `done` flag
 * ends the walk early. Faults are not printed here: they come back as a bad_usage action with the
 * message in `error`. Checks that need the whole line, such as the number of sources, run after
 * the walk.
 */
#include "src/driver/options.h"

#include <algorithm>
#include <array>

#include "src/ground/escaped_text.h"

namespace talint {

namespace {

// Ends with the newline, so a message passed to fail brings none of its own.
constexpr std::string_view kSeeHelp = "; see 'talint --help'\n";

// Long and short spellings of an option share one id, so apply need not know which was used.
enum class OptionId : uint8_t {
  help,
  version,
  format,
  no_listing,
  listing,
  stdin_name,
  color,
  select,
  ignore,
  fail_on,
  list_rules,
  explain,
  jobs,
  statistics,
  quiet,
  fix,
  diff,
};
// Says where parse_long may find a value. With optional_after_equals the next argument is never
// taken: in "--color never", the word "never" becomes a source.
enum class Value : uint8_t { none, required, optional_after_equals };

// `name` is stored without the leading dashes, as parse_long strips them before comparing.
struct LongOption {
  std::string_view name;
  OptionId id;
  Value value;
};

// Names are matched whole, so an abbreviation such as "--stat" is unknown. The array size must
// equal the number of rows: a larger one would leave a row with an empty name, which "--=x" would
// match.
constexpr std::array<LongOption, 17> kLongOptions = {{
    {"help", OptionId::help, Value::none},
    {"version", OptionId::version, Value::none},
    {"format", OptionId::format, Value::required},
    {"no-listing", OptionId::no_listing, Value::none},
    {"listing", OptionId::listing, Value::required},
    {"stdin-name", OptionId::stdin_name, Value::required},
    // Bare --color means always, as in other GNU tools; a value only after '='.
    {"color", OptionId::color, Value::optional_after_equals},
    {"select", OptionId::select, Value::required},
    {"ignore", OptionId::ignore, Value::required},
    {"fail-on", OptionId::fail_on, Value::required},
    {"list-rules", OptionId::list_rules, Value::none},
    {"explain", OptionId::explain, Value::required},
    {"jobs", OptionId::jobs, Value::required},
    {"statistics", OptionId::statistics, Value::none},
    {"quiet", OptionId::quiet, Value::none},
    {"fix", OptionId::fix, Value::none},
    {"diff", OptionId::diff, Value::none},
}};

// The state of one walk, passed by reference to each function below. After fail or finish sets
// `done`, no further argument is read.
struct Parser {
  std::span<const std::string_view> args;
  std::size_t next = 0;  // the argument after the one being read
  Options options;
  bool done = false;  // an action other than check, or an error, was met

  // Drops the settings gathered so far, so a caller gets nothing but the action and the message.
  // It returns normally, so the caller must itself stop handling the option. `message` must be
  // built before the call when it draws on `options`, which is reset here.
  void fail(std::string message, std::string_view see = kSeeHelp) {
    options = Options{};
    options.action = CommandAction::bad_usage;
    options.error = "talint: " + std::move(message) + std::string(see);
    done = true;
  }
  // Unlike fail, keeps the settings already read. Since the walk stops here, "--help --bogus"
  // gives the help, while "--bogus --help" gives the error.
  void finish(CommandAction action) {
    options.action = action;
    done = true;
  }
};

// An argument echoed in a message, its control bytes escaped.
std::string quoted(std::string_view text) { return "'" + escape_controls(text) + "'"; }

// Replaces kSeeHelp where the fault is a rule's name, for which the list of rules is the better
// pointer.
constexpr std::string_view kSeeRules = "; see 'talint --list-rules'\n";

// The rules a --select or --ignore list names; none after a fault.
std::optional<RuleMask> rule_list(Parser& p, std::string_view spelling, std::string_view list) {
  std::string unknown;
  std::optional<RuleMask> mask = parse_rule_list(list, unknown);
  // `unknown` tells the two faults apart: left empty, the list had an empty name in it; otherwise
  // it holds the name that matched no rule.
  if (!mask) {
    p.fail(unknown.empty()
               ? "an empty rule name in " + quoted(list) + " for " + std::string(spelling)
               : "no rule " + quoted(unknown) + " for " + std::string(spelling),
           kSeeRules);
  }
  return mask;
}

// Applies one option; `spelling` is how it was written, for messages.
void apply(Parser& p, OptionId id, std::string_view spelling, std::string_view value) {
  Options& o = p.options;
  switch (id) {
    case OptionId::help:
      return p.finish(CommandAction::help);
    case OptionId::version:
      return p.finish(CommandAction::version);
    case OptionId::format: {
      static constexpr std::array<std::pair<std::string_view, OutputFormat>, 7> kFormats = {{
          {"classic", OutputFormat::classic},
          {"gnu", OutputFormat::gnu},
          {"pretty", OutputFormat::pretty},
          {"json", OutputFormat::json},
          {"sarif", OutputFormat::sarif},
          {"github", OutputFormat::github},
          {"junit", OutputFormat::junit},
      }};
      // The names are compared exactly, case included; falling out of the loop means none matched.
      for (const auto& [name, format] : kFormats) {
        if (value == name) {
          o.format = format;
          return;
        }
      }
      return p.fail("bad value " + quoted(value) + " for " + std::string(spelling) +
                    " (classic, gnu, pretty, json, sarif, github or junit)");
    }
    // This and --listing undo each other, so the later of the two on the line wins.
    case OptionId::no_listing:
      o.no_listing = true;
      o.listing.reset();
      return;
    case OptionId::listing:
      o.listing = std::string(value);
      o.no_listing = false;
      return;
    case OptionId::stdin_name:
      o.stdin_name = std::string(value);
      return;
    case OptionId::fix:
    case OptionId::diff: {
      const FixMode mode = id == OptionId::fix ? FixMode::fix : FixMode::diff;
      // Either order is refused, but repeating the same option is allowed.
      if (o.fix != FixMode::none && o.fix != mode)
        return p.fail("--fix and --diff exclude each other");
      o.fix = mode;
      return;
    }
    // A bare --color arrives here as "always", filled in by parse_long. "--color=" arrives empty
    // and is refused as a bad value.
    case OptionId::color:
      if (value == "auto") {
        o.color = ColorMode::automatic;
      } else if (value == "always") {
        o.color = ColorMode::always;
      } else if (value == "never") {
        o.color = ColorMode::never;
      } else {
        p.fail("bad value " + quoted(value) + " for " + std::string(spelling) +
               " (auto, always or never)");
      }
      return;
    case OptionId::select:
      // Each list adds to the rules the others selected.
      if (const std::optional<RuleMask> mask = rule_list(p, spelling, value)) {
        // `select` stays unset until a list is read, which keeps "no --select given" distinct from
        // an empty mask. With two options the masks are joined, so the order does not matter.
        o.select = o.select.value_or(0) | *mask;
      }
      return;
    case OptionId::ignore:
      if (const std::optional<RuleMask> mask = rule_list(p, spelling, value)) o.ignore |= *mask;
      return;
    case OptionId::fail_on:
      if (value == "error") {
        o.fail_on = FailOn::error;
      } else if (value == "warning") {
        o.fail_on = FailOn::warning;
      } else if (value == "never") {
        o.fail_on = FailOn::never;
      } else {
        p.fail("bad value " + quoted(value) + " for " + std::string(spelling) +
               " (error, warning or never)");
      }
      return;
    case OptionId::list_rules:
      // Not done yet: -f json, which may follow, chooses the document.
      o.action = CommandAction::list_rules;
      return;
    case OptionId::jobs: {
      unsigned jobs = 0;
      // The limit of three characters comes first, so the number is at most 999 and cannot
      // overflow. An empty text would pass as 0, but apply_with_value has already refused it.
      const bool digits = value.size() <= 3 && std::all_of(value.begin(), value.end(), [](char c) {
                            return c >= '0' && c <= '9';
                          });
      // For "12" this gives 1, then 1 * 10 + 2 = 12. It also runs over text that is not a number,
      // where unsigned arithmetic merely wraps and `digits` makes the result unused.
      for (char c : value) jobs = jobs * 10 + static_cast<unsigned>(c - '0');
      if (!digits || jobs > kMaxJobs) {
        return p.fail("bad value " + quoted(value) + " for " + std::string(spelling) + " (1 to " +
                      std::to_string(kMaxJobs) + ", or 0 for one per core)");
      }
      o.jobs = jobs;
      return;
    }
    case OptionId::statistics:
      o.statistics = true;
      return;
    case OptionId::quiet:
      o.quiet = true;
      return;
    case OptionId::explain:
      // The name is checked at once, so the explain action is never set for an unknown rule. The
      // walk goes on, and a later --explain or --list-rules replaces this choice.
      if (rule_index(value) < 0) return p.fail("no rule " + quoted(value), kSeeRules);
      o.explain = std::string(value);
      o.action = CommandAction::explain;
      return;
  }
}

// Takes the value of an option that needs one: after '=' or attached, else
// the next argument.
void apply_with_value(Parser& p, OptionId id, std::string_view spelling,
                      std::optional<std::string_view> inline_value) {
  std::string_view value;
  if (inline_value) {
    value = *inline_value;
  } else if (p.next < p.args.size()) {
    // The next argument is taken whatever it looks like: "--format --quiet" tries "--quiet" as the
    // format. Advancing `next` keeps the value from being read again as a source or option.
    value = p.args[p.next++];
  } else {
    return p.fail("option " + quoted(spelling) + " needs a value");
  }
  // Catches both "--format=" and an empty argument after "--format".
  if (value.empty()) return p.fail("option " + quoted(spelling) + " needs a value");
  apply(p, id, spelling, value);
}

// `arg` must begin with "--", since the lookup skips two characters. The split is at the first
// '=', so any later one belongs to the value; without one, `spelling` is the whole argument.
void parse_long(Parser& p, std::string_view arg) {
  const std::size_t equals = arg.find('=');
  const std::string_view spelling = arg.substr(0, equals);
  std::optional<std::string_view> inline_value;
  if (equals != std::string_view::npos) inline_value = arg.substr(equals + 1);
  const auto option =
      std::find_if(kLongOptions.begin(), kLongOptions.end(),
                   [&](const LongOption& o) { return spelling.substr(2) == o.name; });
  if (option == kLongOptions.end()) return p.fail("unknown option " + quoted(spelling));
  switch (option->value) {
    case Value::none:
      if (inline_value) return p.fail("option " + quoted(spelling) + " takes no value");
      return apply(p, option->id, spelling, {});
    case Value::required:
      return apply_with_value(p, option->id, spelling, inline_value);
    case Value::optional_after_equals:
      return apply(p, option->id, spelling, inline_value.value_or("always"));
  }
}

// A cluster of short options, as "-h" or "-fgnu" or "-f gnu".
void parse_short(Parser& p, std::string_view arg) {
  // Starts after the dash, and tests `done` so that nothing following an 'h' is looked at. In
  // "-qfgnu", 'q' is applied, then 'f' takes the rest, "gnu", as its value and ends the cluster.
  // An '=' is not skipped here: "-f=gnu" passes "=gnu", which is no format.
  for (std::size_t i = 1; i < arg.size() && !p.done; ++i) {
    const std::string spelling = std::string("-") + arg[i];
    if (arg[i] == 'h') {
      apply(p, OptionId::help, spelling, {});
    } else if (arg[i] == 'q') {
      apply(p, OptionId::quiet, spelling, {});
    } else if (arg[i] == 'f' || arg[i] == 'j') {
      std::optional<std::string_view> attached;
      if (i + 1 < arg.size()) attached = arg.substr(i + 1);
      return apply_with_value(p, arg[i] == 'f' ? OptionId::format : OptionId::jobs, spelling,
                              attached);
    } else {
      return p.fail("unknown option " + quoted(spelling));
    }
  }
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) {
  Parser p;
  p.args = args;
  if (args.empty()) {
    // Having no arguments at all is an action of its own, whereas options without a source are an
    // error below.
    p.options.action = CommandAction::classic_usage;
    return p.options;
  }
  bool options_ended = false;
  while (p.next < args.size() && !p.done) {
    const std::string_view arg = args[p.next++];
    // The size test also lets the branches below read arg[1]. An empty argument therefore counts
    // as a source.
    if (options_ended || arg == kStdinSource || arg.size() < 2 || arg[0] != '-') {
      p.options.sources.emplace_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg[1] == '-') {
      parse_long(p, arg);
    } else {
      parse_short(p, arg);
    }
  }
  // Only a check needs sources, so --list-rules and --explain return before the tests below.
  if (p.done || p.options.action != CommandAction::check) return p.options;

  // A reference into the options that fail resets. Each branch builds its message first, and the
  // else-if chain keeps the list from being read after a fail.
  const std::vector<std::string>& sources = p.options.sources;
  if (sources.empty()) {
    p.fail("no source given");
  } else if (p.options.listing && sources.size() != 1) {
    p.fail("--listing writes the listing of one source, not " + std::to_string(sources.size()));
  } else if (p.options.statistics &&
             (p.options.format == OutputFormat::sarif || p.options.format == OutputFormat::junit)) {
    p.fail("--statistics is not for the sarif and junit formats");
  } else if (std::count(sources.begin(), sources.end(), kStdinSource) > 1) {
    // Standard input can be read only once.
    p.fail("'-' (standard input) given more than once");
  }
  return p.options;
}

Options parse_options(int argc, const char* const* argv) {
  // Skips the program's name; std::min keeps the range valid, and empty, when argc is 0. The views
  // live only for this call, and Options keeps its own strings.
  std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  return parse_options(args);
}

// An explicit always or never outranks the environment and the terminal. Either pointer may be
// null for an unset variable, and an empty `no_color` counts as unset too.
bool use_color(ColorMode mode, bool stdout_is_terminal, const char* no_color, const char* term) {
  switch (mode) {
    case ColorMode::always:
      return true;
    case ColorMode::never:
      return false;
    case ColorMode::automatic:
      break;
  }
  if (no_color && *no_color) return false;
  if (term && std::string_view(term) == "dumb") return false;
  return stdout_is_terminal;
}

// Nothing ties this text to kLongOptions or the value lists in apply, so a change there has to be
// made here as well.
std::string_view help_text() {
  return "Usage: talint [OPTION]... [--] SOURCE...\n"
         "Check TALON-- sources and write a listing of each next to it.\n"
         "\n"
         "  -f, --format=FORMAT   classic (the default), gnu, pretty, json, sarif, github\n"
         "                        or junit\n"
         "      --no-listing      write no listing\n"
         "      --listing=FILE    write the listing to FILE (one source only)\n"
         "      --stdin-name=NAME the name of standard input in the output (<stdin>)\n"
         "      --color=WHEN      colour pretty output: auto (the default), always, never\n"
         "      --select=RULE,... report only these rules ('error' and 'warning' name\n"
         "                        every rule of that severity)\n"
         "      --ignore=RULE,... do not report these rules\n"
         "      --fail-on=WHAT    what makes the exit status 2: error, warning or never\n"
         "                        (by default any diagnostic reported)\n"
         "  -j, --jobs=N          check N sources at once (0: one per core); the output\n"
         "                        is the same as with one\n"
         "      --statistics      after the diagnostics, a count per rule\n"
         "  -q, --quiet           show only the sources that have diagnostics\n"
         "      --list-rules      list the rules with their severities, and exit\n"
         "      --explain=RULE    say what a rule finds and how to mend it, and exit\n"
         "      --fix             apply the safe fixes to each source, then report the rest\n"
         "      --diff            show the safe fixes as a unified diff; change nothing\n"
         "  -h, --help            show this help and exit\n"
         "      --version         show the version and exit\n"
         "\n"
         "A SOURCE that is a folder means every *.src file below it, in sorted order.\n"
         "A SOURCE of '-' reads standard input and writes no listing unless --listing\n"
         "is given; a source whose name begins with '-' is given as ./-name or after --.\n"
         "Exit status: 0 no diagnostic, 2 diagnostics found (as --fail-on says), 1 a\n"
         "source could not be checked or the command line is wrong. With --diff: 0\n"
         "nothing to fix, 2 a diff shown, 1 a source could not be read.\n";
}

// TALINT_VERSION must expand to a string literal, because it is joined to its neighbours at
// compile time.
std::string_view version_text() { return "talint " TALINT_VERSION "\n"; }

}  // namespace talint
