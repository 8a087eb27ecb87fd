#include "src/driver/source_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/driver/listing_file.h"

namespace talint {

namespace {

struct Finished {
  bool done = false;
  SourceOutcome outcome;
  std::string classic;  // the source's classic lines
};

// The queue the workers take jobs from. A worker runs at most `ahead` jobs
// past the one reported last, so that finished outcomes waiting for their
// turn stay few whatever the number of sources.
struct Queue {
  std::mutex mutex;
  std::condition_variable finished;  // a job is done
  std::condition_variable room;      // a job was reported
  std::size_t next = 0;              // the next job to take
  std::size_t reported = 0;          // jobs reported so far
  std::size_t ahead = 0;
  std::vector<Finished> jobs;
};

void work(Queue& queue, std::span<const SourceJob> jobs, const SourceRunMode& mode, unsigned slot) {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(queue.mutex);
      queue.room.wait(lock, [&] {
        return queue.next >= jobs.size() || queue.next < queue.reported + queue.ahead;
      });
      if (queue.next >= jobs.size()) return;
      index = queue.next++;
    }
    std::string classic;
    TextSink sink = sink_to_memory(classic);
    SourceOutcome outcome = run_source(jobs[index], mode, sink, slot);
    std::lock_guard lock(queue.mutex);
    queue.jobs[index] = {true, std::move(outcome), std::move(classic)};
    queue.finished.notify_all();
  }
}

// Two sources with one listing must be written in their order, the later
// listing last: such a run is checked one source at a time.
bool listings_shared(std::span<const SourceJob> jobs) {
  std::set<std::string_view> listings;
  for (const SourceJob& job : jobs) {
    if (job.listing && !listings.insert(*job.listing).second) return true;
  }
  return false;
}

}  // namespace

unsigned worker_count(unsigned jobs_option, std::size_t job_count) {
  unsigned workers =
      jobs_option != 0 ? jobs_option : std::max(1u, std::thread::hardware_concurrency());
  workers = std::min(workers, kMaxListingsAtOnce);
  return static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(job_count, 1)));
}

void run_jobs(std::span<const SourceJob> jobs, const SourceRunMode& mode, unsigned workers,
              TextSink& out, const std::function<void(std::size_t, SourceOutcome&&)>& report) {
  if (workers <= 1 || jobs.size() <= 1 || listings_shared(jobs)) {
    for (std::size_t i = 0; i < jobs.size(); ++i) report(i, run_source(jobs[i], mode, out));
    return;
  }
  Queue queue;
  queue.jobs.resize(jobs.size());
  queue.ahead = std::size_t{4} * workers;
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back(work, std::ref(queue), jobs, std::cref(mode), w);
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Finished job;
    {
      std::unique_lock lock(queue.mutex);
      queue.finished.wait(lock, [&] { return queue.jobs[i].done; });
      job = std::move(queue.jobs[i]);
      queue.jobs[i] = {};
      queue.reported = i + 1;
      queue.room.notify_all();
    }
    sink_write(out, job.classic);
    report(i, std::move(job.outcome));
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace talint
