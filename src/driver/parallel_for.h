// A loop over indices shared by a few threads, for the run's work before and
// around the checks: the stats and directory reads of many sources, which
// wait for the kernel more than they compute.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "src/driver/worker_thread.h"

namespace talint {

// Calls `body(i)` once for each i below `count`, on up to `workers` threads
// (this one among them), taking the indices in blocks of `block`. The
// threads started for it have descriptor tables of their own.
template <typename Body>
void parallel_for(std::size_t count, unsigned workers, Body body, std::size_t block = 64) {
  std::atomic<std::size_t> next{0};
  const auto loop = [&] {
    for (std::size_t first; (first = next.fetch_add(block)) < count;) {
      const std::size_t last = std::min(count, first + block);
      for (std::size_t i = first; i < last; ++i) body(i);
    }
  };
  const std::size_t threads_wanted =
      std::min<std::size_t>(std::max(workers, 1u), (count + block - 1) / block);
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < threads_wanted; ++t) {
    threads.emplace_back([&] {
      own_descriptor_table();
      loop();
    });
  }
  loop();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace talint
