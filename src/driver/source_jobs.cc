#include "src/driver/source_jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/driver/listing_file.h"

namespace talint {

namespace {

struct Finished {
  SourceOutcome outcome;
  std::string classic;  // the source's classic lines
};

// The queue the workers take jobs from, without a lock: a job's slot is its
// worker's until its flag says it is done, and the reporting thread's after.
// A worker runs at most `ahead` jobs past the one reported last, so that
// finished outcomes waiting for their turn stay few whatever the number of
// sources.
struct Queue {
  explicit Queue(std::size_t count, std::size_t ahead_)
      : ahead(ahead_), jobs(count), done(new std::atomic<bool>[count]) {
    for (std::size_t i = 0; i < count; ++i) done[i].store(false, std::memory_order_relaxed);
  }
  std::atomic<std::size_t> next{0};      // the next job to take
  std::atomic<std::size_t> reported{0};  // jobs reported so far
  const std::size_t ahead;
  std::vector<Finished> jobs;
  std::unique_ptr<std::atomic<bool>[]> done;
};

void work(Queue& queue, std::span<const SourceJob> jobs, const SourceRunMode& mode, unsigned slot) {
  for (;;) {
    const std::size_t index = queue.next.fetch_add(1);
    if (index >= jobs.size()) return;
    for (std::size_t reported = queue.reported.load(); index >= reported + queue.ahead;
         reported = queue.reported.load()) {
      queue.reported.wait(reported);
    }
    Finished& finished = queue.jobs[index];
    TextSink sink = sink_to_memory(finished.classic);
    finished.outcome = run_source(jobs[index], mode, sink, slot);
    queue.done[index].store(true, std::memory_order_release);
    queue.done[index].notify_one();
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
  Queue queue(jobs.size(), std::size_t{64} * workers);
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back(work, std::ref(queue), jobs, std::cref(mode), w);
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    queue.done[i].wait(false, std::memory_order_acquire);
    Finished job = std::move(queue.jobs[i]);
    queue.jobs[i] = {};
    queue.reported.store(i + 1);
    queue.reported.notify_all();
    sink_write(out, job.classic);
    report(i, std::move(job.outcome));
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace talint
