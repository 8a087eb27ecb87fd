// Which listing each source of a run may write, worked out before anything
// is written: one source's listing must never replace another source, nor a
// listing that an earlier source of the run writes.
#pragma once

#include <string>
#include <vector>

#include "src/driver/source_run.h"

namespace talint {

// True when `path` names a device or a descriptor of the process, as
// /dev/stdin, /dev/fd/3, /proc/self/fd/0 or /dev/tty: no listing goes beside it.
bool is_device_path(const std::string& path);

// Refuses, in `refused`, each job whose listing is a source of the run (the
// same path, or the same file by device and inode) or the listing of an
// earlier job; the same source given twice by one name may write its listing
// twice. A job whose source is not there is left to fail as not found, and a
// single job to run_source, which refuses a listing that is its own source.
// The files are looked at by up to `workers` threads.
void plan_listings(std::vector<SourceJob>& jobs, unsigned workers = 1);

}  // namespace talint
