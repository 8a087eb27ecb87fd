/*
 * Applies fixes to whole sources, either writing the results back or showing them as a unified
 * diff. Both ways read each job's full text, pass it to fix_source and tell on standard error
 * which fixes were undone. A failure with one job does not stop the others; it only changes the
 * final result. An empty path stands for standard input throughout.
 */
#include "src/driver/fix_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/check/fix_source.h"
#include "src/driver/command_line.h"
#include "src/driver/listing_file.h"
#include "src/format/unified_diff.h"
#include "src/ground/escaped_text.h"

namespace talint {

namespace {

// The source's bytes, or the errno of a failed open or read.
int read_source(const SourceJob& job, std::string& text) {
  // Standard input is not opened here, so it is not closed here either.
  int error = 0;
  std::FILE* file = job.path.empty() ? stdin : open_source(job.path, error);
  if (!file) return error;
  error = read_all(file, text);
  if (file != stdin) std::fclose(file);
  return error;
}

// One line on standard error; a name's control bytes in it show as "<0a>".
void tell(const std::string& text) { std::fprintf(stderr, "%s\n", escape_controls(text).c_str()); }

void tell_undone(const SourceJob& job, const FixedSource& fixed) {
  for (const std::string& undone : fixed.undone) tell(job.name + ":" + undone + ", undone");
}

}  // namespace

// Returns 0 or an errno; where a call fails without setting one, EIO stands in, so a failure is
// never taken for success.
int write_fixed_file(const std::string& path, std::string_view text) {
  // A link's target is replaced, not the link: the link stays what it is.
  std::string target = path;
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and never report one.
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }
  ListingFile file;
  file.name = target;
  file.whole_or_nothing = true;
  if (!open_listing(file)) return errno ? errno : EIO;
  bool ok = std::fwrite(text.data(), 1, text.size(), file.file) == text.size();
  int error = ok ? 0 : (errno ? errno : EIO);
  // fwrite may only have filled the buffer; flushing brings out an error such as a full disk
  // before close_listing is told whether the text is whole.
  if (ok) ok = std::fflush(file.file) == 0;
  if (!ok && error == 0) error = errno ? errno : EIO;
  const int close_error = close_listing(file, ok);
  // The first error is kept, as a later one from closing may only follow from it.
  if (error == 0) error = close_error;
  return error;
}

// Standard input can be read only once, so its text is kept in `texts` for the later check. The
// jobs point into that deque, whose push_back leaves earlier elements in place; it must outlive
// their use.
bool fix_jobs(std::vector<SourceJob>& jobs, RuleMask rules, std::deque<std::string>& texts,
              TextSink& fixed_stdin) {
  bool all_done = true;
  for (SourceJob& job : jobs) {
    std::string text;
    if (const int error = read_source(job, text); error != 0) {
      // Reported again, as the usual run tells it, when the rest is reported.
      if (job.path.empty()) {
        texts.push_back(std::move(text));
        job.text = &texts.back();
      }
      all_done = false;
      continue;
    }
    FixedSource fixed = fix_source(text, job.name, rules);
    tell_undone(job, fixed);
    if (job.path.empty()) {
      sink_write(fixed_stdin, fixed.text);
      texts.push_back(std::move(fixed.text));
      // The check that follows sees the fixed text, not what was read.
      job.text = &texts.back();
    } else if (fixed.text != text) {
      if (const int error = write_fixed_file(job.path, fixed.text); error != 0) {
        tell("talint: cannot write " + job.path + ": " + std::strerror(error) +
             "; it is left as it was");
        all_done = false;
        continue;
      }
    }
    if (fixed.applied > 0) {
      tell(job.name + ": " + std::to_string(fixed.applied) +
           (fixed.applied == 1 ? " fix applied" : " fixes applied"));
    }
  }
  return all_done;
}

int diff_jobs(const std::vector<SourceJob>& jobs, RuleMask rules, TextSink& out) {
  bool any_diff = false, all_read = true;
  for (const SourceJob& job : jobs) {
    std::string text;
    if (const int error = read_source(job, text); error != 0) {
      tell("talint: cannot read " + job.name + ": " + std::strerror(error));
      all_read = false;
      continue;
    }
    const FixedSource fixed = fix_source(text, job.name, rules);
    tell_undone(job, fixed);
    // The call stands left of || so that each source's diff is written even after one has been
    // found.
    any_diff = write_unified_diff(escape_controls(job.name), text, fixed.text, out) || any_diff;
  }
  // An unread source outranks a diff: one of each gives kExitCouldNotRun.
  return !all_read ? kExitCouldNotRun : any_diff ? kExitErrorsFound : kExitClean;
}

}  // namespace talint
