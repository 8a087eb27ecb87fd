// The sources of a run, checked one after the other or several at once. The
// output is the same either way: each source's classic lines and report come
// in the order of the sources, byte for byte.
#pragma once

#include <functional>
#include <span>

#include "src/driver/source_run.h"
#include "src/ground/text_sink.h"

namespace talint {

// Checks every job, `workers` at a time, and hands each outcome to `report`,
// on this thread and in the jobs' order. With one worker a source's classic
// lines go to `out` as it is checked; with more, each worker keeps them, and
// they reach `out` just before the source is reported. Each check owns all
// of its state, so workers share nothing but the queue.
// `render`, if given, writes what the output shows of a source on the thread
// that checked it, after its classic lines and before `report` is called.
using RenderSource = std::function<void(std::size_t, SourceOutcome&, TextSink&)>;
void run_jobs(std::span<const SourceJob> jobs, const SourceRunMode& mode, unsigned workers,
              TextSink& out, const std::function<void(std::size_t, SourceOutcome&&)>& report,
              const RenderSource& render = {});

// How many workers `--jobs=N` means: N, or one per core for 0, and never more
// than there are jobs or listings that can be written at once.
unsigned worker_count(unsigned jobs_option, std::size_t job_count);

}  // namespace talint
