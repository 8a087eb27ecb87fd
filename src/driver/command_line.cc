#include "src/driver/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <system_error>
#include <vector>

#include "src/driver/fix_run.h"
#include "src/driver/listing_plan.h"
#include "src/driver/options.h"
#include "src/driver/parallel_for.h"
#include "src/driver/run_output.h"
#include "src/driver/source_folders.h"
#include "src/driver/source_jobs.h"
#include "src/driver/source_run.h"
#include "src/format/rule_docs.h"
#include "src/ground/escaped_text.h"
#include "src/ground/text_sink.h"

namespace talint {

namespace {

// Flushes standard output; a failure turns any status into "could not run".
int finish_output(TextSink& out, int status) {
  if (!sink_finish(out)) {
    std::fprintf(stderr, "talint: cannot write standard output: %s\n",
                 std::strerror(out.write_error));
    return kExitCouldNotRun;
  }
  return status;
}

// A file given as a source, or found in a folder, with its listing. One
// found in a folder is a regular file, or a link to one in the folder: never
// a device nor a descriptor, which take no listing.
SourceJob file_job(const Options& options, std::string path, bool found_in_folder = false) {
  SourceJob job;
  job.name = path;
  job.path = std::move(path);
  if (options.listing) {
    job.listing = options.listing;
  } else if (!options.no_listing && (found_in_folder || !is_device_path(job.path))) {
    job.listing = derive_listing_name(job.path);
  }
  return job;
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Each source with the name it is shown by and the listing it gets; a folder
// stands for the sources below it.
std::vector<SourceJob> jobs_of(const Options& options) {
  std::vector<SourceJob> jobs;
  for (const std::string& source : options.sources) {
    if (source == kStdinSource) {
      SourceJob job;
      job.name = options.stdin_name;
      job.listing = options.listing;  // none unless asked for
      jobs.push_back(std::move(job));
    } else if (is_folder(source)) {
      FolderSources found = sources_below(source, worker_count(options.jobs, SIZE_MAX));
      for (std::string& path : found.sources) {
        jobs.push_back(file_job(options, std::move(path), true));
      }
      if (found.sources.empty()) {
        SourceJob job;
        job.name = job.path = source;
        job.refused = found.error != 0 ? SourceRefusal::folder_unread : SourceRefusal::empty_folder;
        job.refused_error = found.error;
        jobs.push_back(std::move(job));
      }
    } else {
      jobs.push_back(file_job(options, source));
    }
  }
  plan_listings(jobs, worker_count(options.jobs, jobs.size()));
  return jobs;
}

// The first job whose listing is standard output itself, or none. Only a
// regular file can be a listing, so output to anything else takes no look at
// the listings, and output to a file a stat of each on `workers` threads.
const SourceJob* listing_on_output(const std::vector<SourceJob>& jobs, unsigned workers) {
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode)) return nullptr;
  std::vector<char> is_output(jobs.size());
  parallel_for(jobs.size(), workers, [&](std::size_t i) {
    is_output[i] = jobs[i].listing && output_is_listing(*jobs[i].listing);
  });
  const auto first = std::find(is_output.begin(), is_output.end(), 1);
  return first == is_output.end() ? nullptr
                                  : &jobs[static_cast<std::size_t>(first - is_output.begin())];
}

// Whether a checked source's diagnostics make the exit status 2.
bool fails(FailOn fail_on, const SourceOutcome& o) {
  switch (fail_on) {
    case FailOn::any:
    case FailOn::warning:
      return o.error_count > 0;
    case FailOn::error:
      return count_of_severity(o.rule_counts, Severity::error) > 0;
    case FailOn::never:
      return false;
  }
  return false;
}

int check_sources(const Options& options) {
  std::vector<SourceJob> jobs = jobs_of(options);
  if (options.listing && jobs.size() != 1) {
    std::fprintf(stderr,
                 "talint: --listing writes the listing of one source, not %zu; see 'talint "
                 "--help'\n",
                 jobs.size());
    return kExitCouldNotRun;
  }
  if (options.fix == FixMode::diff) {
    TextSink out = sink_to_file(stdout);
    return finish_output(out, diff_jobs(jobs, reported_rules(options), out));
  }
  // Standard input's fixed text takes standard output; the report then goes
  // to standard error.
  const bool fixed_stdin =
      options.fix == FixMode::fix &&
      std::any_of(jobs.begin(), jobs.end(), [](const SourceJob& j) { return j.path.empty(); });
  std::FILE* report_stream = fixed_stdin ? stderr : stdout;
  std::deque<std::string> fixed_texts;
  bool all_fixed = true;
  if (options.fix == FixMode::fix) {
    TextSink fixed_out = sink_to_file(stdout);
    all_fixed = fix_jobs(jobs, reported_rules(options), fixed_texts, fixed_out);
    if (!sink_finish(fixed_out)) return finish_output(fixed_out, kExitCouldNotRun);
  }
  // Checked before the first byte is written, which would otherwise go into
  // the listing.
  if (const SourceJob* job = listing_on_output(jobs, worker_count(options.jobs, jobs.size()))) {
    std::fprintf(stderr, "talint: standard output is the listing %s\n",
                 escape_controls(*job->listing).c_str());
    return kExitCouldNotRun;
  }
  TextSink out = sink_to_file(report_stream);
  RunOutput output;
  output.totals.warnings_fail =
      options.fail_on == FailOn::any || options.fail_on == FailOn::warning;
  output.format = options.format;
  output.out = &out;
  output.color = options.format == OutputFormat::pretty &&
                 use_color(options.color, isatty(fileno(report_stream)) == 1,
                           std::getenv("NO_COLOR"), std::getenv("TERM"));
  if (options.format == OutputFormat::sarif) {
    std::error_code error;
    output.current_folder = std::filesystem::current_path(error);
  }
  output.several = jobs.size() > 1;
  output.quiet = options.quiet;
  output.statistics = options.statistics;
  output.warnings_fail = options.fail_on == FailOn::warning;
  SourceRunMode mode = run_mode(options.format);
  mode.rules = reported_rules(options);
  mode.summary_names_source = output.several;
  mode.summary_only_if_found = options.quiet;

  begin_output(output);
  bool all_complete = true, any_failure = false;
  // The gnu and github lines of a source are written by the worker that
  // checked it, which leaves the reporting thread the counting.
  const bool rendered = renders_each_source(options.format);
  RenderSource render;
  if (rendered) {
    render = [&](std::size_t index, SourceOutcome& outcome, TextSink& sink) {
      render_source(output, jobs[index], outcome, sink);
    };
  }
  run_jobs(
      jobs, mode, worker_count(options.jobs, jobs.size()), out,
      [&](std::size_t index, SourceOutcome&& outcome) {
        all_complete = all_complete && complete(outcome);
        any_failure = any_failure || fails(options.fail_on, outcome);
        report_source(output, jobs[index], std::move(outcome), rendered);
      },
      render);
  end_output(output);
  const int status = !all_complete || !all_fixed ? kExitCouldNotRun
                     : any_failure               ? kExitErrorsFound
                                                 : kExitClean;
  return finish_output(out, status);
}

}  // namespace

std::string derive_listing_name(const std::string& source_name) {
  // A dot that begins the file name (".hidden") is part of the name, and dots
  // in the folders above it are none of the listing's business.
  const std::size_t slash = source_name.rfind('/');
  const std::size_t file_start = slash == std::string::npos ? 0 : slash + 1;
  return source_name.substr(0, source_name.find('.', file_start + 1)) + ".lst";
}

int run_command_line(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  switch (options.action) {
    case CommandAction::check:
      return check_sources(options);
    case CommandAction::help:
    case CommandAction::version: {
      TextSink out = sink_to_file(stdout);
      sink_write(out, options.action == CommandAction::help ? help_text() : version_text());
      return finish_output(out, kExitClean);
    }
    case CommandAction::list_rules: {
      TextSink out = sink_to_file(stdout);
      if (options.format == OutputFormat::json) {
        write_rule_list_json(out);
      } else {
        write_rule_list(out);
      }
      return finish_output(out, kExitClean);
    }
    case CommandAction::explain: {
      TextSink out = sink_to_file(stdout);
      write_explanation(RULES[static_cast<std::size_t>(rule_index(options.explain))], out);
      return finish_output(out, kExitClean);
    }
    case CommandAction::classic_usage: {
      TextSink out = sink_to_file(stdout);
      write_banner(out);
      sink_write(out, "Usage: talint source\n");
      return finish_output(out, kExitCouldNotRun);
    }
    case CommandAction::bad_usage:
      std::fputs(options.error.c_str(), stderr);
      return kExitCouldNotRun;
  }
  return kExitCouldNotRun;
}

}  // namespace talint
