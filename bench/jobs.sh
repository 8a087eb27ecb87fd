#!/usr/bin/env bash
# Benchmark of a run over a whole class: COUNT small sources (bench/gen_source.py
# class), checked as one folder by one process with -j 1 and with
# -j $(nproc), in the classic format without listings and with them, and in
# the gnu format. Prints, for each, the best wall time of REPEAT runs, the
# sources per second, the speed-up of -j over -j 1 and the processor time per
# source, which shows the work a run adds whatever else the machine does; and
# the load average before and after, since other work on the machine takes
# cores from -j. The outputs of the two are compared first: they must be the
# same, byte for byte.
#
# Settings (environment): COUNT (default 10000), REPEAT (5), JOBS ($(nproc)),
# BUILD_DIR, WORK_DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
work=${WORK_DIR:-${TMPDIR:-/tmp}/talint-bench}
count=${COUNT:-10000}
repeat=${REPEAT:-5}
jobs=${JOBS:-$(nproc)}

echo "== building release talint in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALINT_TESTS=OFF >/dev/null
cmake --build "$build" --target talint >/dev/null
talint=$build/talint

class=$work/class$count
if [[ ! -d $class || $root/bench/gen_source.py -nt $class ]]; then
  rm -rf "$class"
  python3 "$root/bench/gen_source.py" class "$count" "$class"
fi
echo "== $count sources in $class, $(du -sh "$class" | cut -f1) on disk; -j $jobs against -j 1"

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The best wall time of REPEAT runs, and the least processor time (user and
# system, over all threads) of a run, both in seconds: "WALL CPU".
best_times() {
  local best_wall="" best_cpu="" times wall cpu
  for ((i = 0; i < repeat; i++)); do
    times=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1 || true; } 2>&1)
    read -r wall user sys <<<"$times"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
    if [[ -z $best_wall ]] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall
    fi
    if [[ -z $best_cpu ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu
    fi
  done
  echo "$best_wall $best_cpu"
}

echo "== load average before: $(load)"
printf '%-24s %9s %9s %9s %9s %8s %9s %9s\n' run "-j 1 (s)" files/s "-j $jobs (s)" files/s \
  speed-up "cpu/src 1" "cpu/src $jobs"
# With listings last, and the disk's work of earlier runs done first: the
# kernel writes out and discards the blocks of 10,000 replaced listings for a
# while after the run, which slowed a run of -j 15 after it by half.
for options in "--no-listing" "-f gnu --no-listing" ""; do
  sync
  one=$({ "$talint" -j 1 $options "$class" || true; } | md5sum)
  many=$({ "$talint" -j "$jobs" $options "$class" || true; } | md5sum)
  [[ $one == "$many" ]] || { echo "FAIL: -j $jobs prints other bytes than -j 1 with '$options'"; exit 1; }
  read -r t1 c1 <<<"$(best_times "$talint" -j 1 $options "$class")"
  read -r tn cn <<<"$(best_times "$talint" -j "$jobs" $options "$class")"
  label=${options:-"classic, with listings"}
  [[ $options == "--no-listing" ]] && label="classic, no listing"
  awk -v l="$label" -v c="$count" -v a="$t1" -v b="$tn" -v ca="$c1" -v cb="$cn" 'BEGIN {
    printf "%-24s %9.3f %9.0f %9.3f %9.0f %7.1fx %7.1fus %7.1fus\n", l, a, c / a, b, c / b, a / b,
      ca / c * 1e6, cb / c * 1e6 }'
done
echo "== load average after: $(load)"
echo "(cpu/src: the least user+system time of a run over all its threads, per source;"
echo " the aim: -j \$(nproc) at least 4x as fast as -j 1 on 8 or more cores, $(nproc) here)"
