#include "src/driver/source_jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/driver/listing_file.h"
#include "src/driver/worker_thread.h"

namespace talint {

namespace {

// A run of consecutive jobs that one worker checks in a row. The reporting
// thread waits once for each, and the workers meet at the queue once a
// chunk, not once a source: with sources of a few hundred bytes, waking the
// reporting thread for each had cost as much as checking it.
struct Chunk {
  std::vector<SourceOutcome> outcomes;
  std::string text;               // the lines of its sources, one after another
  std::vector<std::size_t> ends;  // where each source's lines end in `text`
};

// The queue the workers take chunks from, without a lock: a chunk's slot is
// its worker's until its flag says it is done, and the reporting thread's
// after. A worker runs at most `ahead` chunks past the one reported last, so
// that finished outcomes waiting for their turn stay few whatever the number
// of sources.
struct Queue {
  Queue(std::size_t job_count, std::size_t size_, std::size_t ahead_)
      : size(size_),
        ahead(ahead_),
        chunks((job_count + size_ - 1) / size_),
        done(new std::atomic<bool>[chunks.size()]) {
    for (std::size_t i = 0; i < chunks.size(); ++i) done[i].store(false, std::memory_order_relaxed);
  }
  const std::size_t size;  // jobs in a chunk, the last one's perhaps fewer
  const std::size_t ahead;
  std::atomic<std::size_t> next{0};      // the next chunk to take
  std::atomic<std::size_t> reported{0};  // chunks reported so far
  std::vector<Chunk> chunks;
  std::unique_ptr<std::atomic<bool>[]> done;
};

void work(Queue& queue, std::span<const SourceJob> jobs, const SourceRunMode& mode,
          const RenderSource& render, unsigned slot) {
  own_descriptor_table();
  for (;;) {
    const std::size_t index = queue.next.fetch_add(1);
    if (index >= queue.chunks.size()) return;
    for (std::size_t reported = queue.reported.load(); index >= reported + queue.ahead;
         reported = queue.reported.load()) {
      queue.reported.wait(reported);
    }
    Chunk& chunk = queue.chunks[index];
    const std::size_t first = index * queue.size;
    const std::size_t count = std::min(queue.size, jobs.size() - first);
    chunk.outcomes.reserve(count);
    chunk.ends.reserve(count);
    TextSink sink = sink_to_memory(chunk.text);
    for (std::size_t i = first; i < first + count; ++i) {
      chunk.outcomes.push_back(run_source(jobs[i], mode, sink, slot));
      if (render) render(i, chunk.outcomes.back(), sink);
      chunk.ends.push_back(chunk.text.size());
    }
    queue.done[index].store(true, std::memory_order_release);
    queue.done[index].notify_one();
  }
}

// Jobs a chunk: at most 32, and few enough for each worker to take four or
// more, so that the last ones finish close together.
std::size_t chunk_size(std::size_t jobs, unsigned workers) {
  return std::clamp<std::size_t>(jobs / (std::size_t{4} * workers), 1, 32);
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
              TextSink& out, const std::function<void(std::size_t, SourceOutcome&&)>& report,
              const RenderSource& render) {
  if (workers <= 1 || jobs.size() <= 1 || listings_shared(jobs)) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      SourceOutcome outcome = run_source(jobs[i], mode, out);
      if (render) render(i, outcome, out);
      report(i, std::move(outcome));
    }
    return;
  }
  const std::size_t size = chunk_size(jobs.size(), workers);
  // A worker is let run eight chunks ahead: one that the system sets aside
  // for a while holds the others up only once they are that far on.
  Queue queue(jobs.size(), size, std::size_t{8} * workers);
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back(work, std::ref(queue), jobs, std::cref(mode), std::cref(render), w);
  }
  for (std::size_t c = 0; c < queue.chunks.size(); ++c) {
    queue.done[c].wait(false, std::memory_order_acquire);
    Chunk chunk = std::move(queue.chunks[c]);
    queue.chunks[c] = {};
    queue.reported.store(c + 1);
    queue.reported.notify_all();
    std::size_t begin = 0;
    for (std::size_t k = 0; k < chunk.outcomes.size(); ++k) {
      sink_write(out, std::string_view(chunk.text).substr(begin, chunk.ends[k] - begin));
      begin = chunk.ends[k];
      report(c * size + k, std::move(chunk.outcomes[k]));
    }
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace talint
