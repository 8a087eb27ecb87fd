// --fix and --diff over the sources of a command line. --fix writes each
// fixed source as the listing is written, through a new file renamed over the
// old one with its mode and owner, so that a failed write leaves the source
// as it was; standard input's fixed text goes to standard output.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "src/driver/source_run.h"
#include "src/ground/rules.h"
#include "src/ground/text_sink.h"

namespace talint {

// Applies the safe fixes of the diagnostics of `rules` in each job's source and says on standard
// error what it changed and undid. A job read from standard input gets its fixed text in `texts`
// and on `fixed_stdin`. False when a source could not be read or written: it stays as it was.
bool fix_jobs(std::vector<SourceJob>& jobs, RuleMask rules, std::deque<std::string>& texts,
              TextSink& fixed_stdin);

// Writes the safe fixes of each source to `out` as a unified diff. Returns
// the exit status: 0 nothing to fix, 2 a diff shown, 1 a source unread.
int diff_jobs(const std::vector<SourceJob>& jobs, RuleMask rules, TextSink& out);

// Replaces the file `path` with `text` as --fix does; 0 or the errno of the
// failure, the file left as it was.
int write_fixed_file(const std::string& path, std::string_view text);

}  // namespace talint
