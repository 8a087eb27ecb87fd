#include "src/format/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talint {

namespace {

// Lines with their line ends; a last line without one is a line too.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

enum class Op : uint8_t { same, removed, added };

// The shortest edit script of lines (Myers' greedy algorithm). Fixes change a
// few lines, so the number of differences D stays small and the trace of
// O(D^2) is too; past kMaxDifferences the whole middle is one change.
std::vector<Op> edit_script(const std::vector<std::string_view>& a,
                            const std::vector<std::string_view>& b) {
  constexpr std::ptrdiff_t kMaxDifferences = 4096;
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  const std::ptrdiff_t max = std::min(n + m, kMaxDifferences);
  std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max + 2), 0);
  const auto at = [&](std::ptrdiff_t k) -> std::ptrdiff_t& {
    return v[static_cast<std::size_t>(k + max + 1)];
  };
  std::vector<std::vector<std::ptrdiff_t>> trace;
  std::ptrdiff_t found = -1;
  for (std::ptrdiff_t d = 0; d <= max && found < 0; ++d) {
    trace.push_back(v);
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  std::vector<Op> ops;
  if (found < 0) {
    // Too many differences to trace: the common ends kept, all between replaced.
    std::ptrdiff_t head = 0, tail = 0;
    while (head < n && head < m &&
           a[static_cast<std::size_t>(head)] == b[static_cast<std::size_t>(head)])
      ++head;
    while (tail < n - head && tail < m - head &&
           a[static_cast<std::size_t>(n - 1 - tail)] == b[static_cast<std::size_t>(m - 1 - tail)]) {
      ++tail;
    }
    ops.insert(ops.end(), static_cast<std::size_t>(head), Op::same);
    ops.insert(ops.end(), static_cast<std::size_t>(n - head - tail), Op::removed);
    ops.insert(ops.end(), static_cast<std::size_t>(m - head - tail), Op::added);
    ops.insert(ops.end(), static_cast<std::size_t>(tail), Op::same);
    return ops;
  }
  // Back from the end, one difference at a time.
  std::ptrdiff_t x = n, y = m;
  for (std::ptrdiff_t d = found; d > 0; --d) {
    v = trace[static_cast<std::size_t>(d)];
    const std::ptrdiff_t k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const std::ptrdiff_t prev_k = down ? k + 1 : k - 1;
    const std::ptrdiff_t prev_x = at(prev_k);
    const std::ptrdiff_t prev_y = prev_x - prev_k;
    while (x > prev_x && y > prev_y) {
      ops.push_back(Op::same);
      --x;
      --y;
    }
    ops.push_back(down ? Op::added : Op::removed);
    if (down) {
      --y;
    } else {
      --x;
    }
  }
  while (x > 0 && y > 0) {
    ops.push_back(Op::same);
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

void write_line(TextSink& out, char mark, std::string_view line) {
  sink_put(out, mark);
  sink_write(out, line);
  if (line.empty() || line.back() != '\n') sink_write(out, "\n\\ No newline at end of file\n");
}

// "START,COUNT", where a count of one is left out and an empty side names
// the line before it.
std::string hunk_side(std::size_t start, std::size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

}  // namespace

bool write_unified_diff(std::string_view name, std::string_view before, std::string_view after,
                        TextSink& out) {
  if (before == after) return false;
  constexpr std::size_t kContext = 3;
  const std::vector<std::string_view> a = lines_of(before), b = lines_of(after);
  const std::vector<Op> ops = edit_script(a, b);
  sink_write(out, "--- ");
  sink_write(out, name);
  sink_write(out, "\n+++ ");
  sink_write(out, name);
  sink_write(out, "\n");
  // Positions in `ops` of each change, grouped into hunks whose changes lie
  // within twice the context of each other.
  std::size_t i = 0;
  std::size_t line_a = 0, line_b = 0;  // lines before ops[i]
  while (i < ops.size()) {
    if (ops[i] == Op::same) {
      ++i, ++line_a, ++line_b;
      continue;
    }
    // The hunk starts up to kContext lines before this change.
    const std::size_t lead = std::min({kContext, line_a, i});
    std::size_t start = i - lead, end = i;
    for (std::size_t quiet = 0; end < ops.size(); ++end) {
      quiet = ops[end] == Op::same ? quiet + 1 : 0;
      if (quiet > 2 * kContext) break;
    }
    // `end` now stands past the last change and its run of same lines; keep
    // only kContext of them.
    std::size_t last_change = end;
    while (last_change > start && ops[last_change - 1] == Op::same) --last_change;
    end = std::min(last_change + kContext, ops.size());
    std::size_t count_a = 0, count_b = 0;
    for (std::size_t j = start; j < end; ++j) {
      count_a += ops[j] != Op::added;
      count_b += ops[j] != Op::removed;
    }
    const std::size_t first_a = line_a - lead, first_b = line_b - lead;
    sink_write(out,
               "@@ -" + hunk_side(first_a, count_a) + " +" + hunk_side(first_b, count_b) + " @@\n");
    std::size_t pa = first_a, pb = first_b;
    for (std::size_t j = start; j < end; ++j) {
      switch (ops[j]) {
        case Op::same:
          write_line(out, ' ', a[pa++]);
          ++pb;
          break;
        case Op::removed:
          write_line(out, '-', a[pa++]);
          break;
        case Op::added:
          write_line(out, '+', b[pb++]);
          break;
      }
    }
    line_a = pa, line_b = pb, i = end;
  }
  return true;
}

}  // namespace talint
