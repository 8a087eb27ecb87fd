/*
 * Indexes where the lines of a text begin and finds the line of an offset by binary search in that
 * index.
 */
#include "src/ground/line_starts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace talint {

std::vector<std::size_t> line_starts(std::string_view text, std::vector<std::size_t> reuse) {
  std::vector<std::size_t> starts = std::move(reuse);
  starts.assign(1, 0);
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* at = begin; at < end;) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (found == nullptr) break;
    at = static_cast<const char*>(found) + 1;
    starts.push_back(static_cast<std::size_t>(at - begin));
  }
  return starts;
}

std::size_t line_holding(const std::vector<std::size_t>& starts, std::size_t offset) {
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                  starts.begin() - 1);
}

}  // namespace talint
