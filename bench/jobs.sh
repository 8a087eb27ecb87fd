#!/usr/bin/env bash
# Benchmark of a run over a whole class: COUNT small sources (bench/gen_source.py
# class), checked as one folder by one process with -j 1 and with
# -j $(nproc), in the classic format without listings and with them, and in
# the gnu format. Prints, for each, the best wall time of REPEAT runs, the
# sources per second and the speed-up of -j over -j 1. The outputs of the two
# are compared first: they must be the same, byte for byte.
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

now_ns() { date +%s%N; }
best_ns() {
  local best=0 start elapsed
  for ((i = 0; i < repeat; i++)); do
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    elapsed=$(($(now_ns) - start))
    if ((best == 0 || elapsed < best)); then best=$elapsed; fi
  done
  echo "$best"
}

printf '%-26s %12s %14s %12s %14s %8s\n' run "-j 1 (s)" "files/s" "-j $jobs (s)" "files/s" speed-up
for options in "--no-listing" "" "-f gnu --no-listing"; do
  one=$({ "$talint" -j 1 $options "$class" || true; } | md5sum)
  many=$({ "$talint" -j "$jobs" $options "$class" || true; } | md5sum)
  [[ $one == "$many" ]] || { echo "FAIL: -j $jobs prints other bytes than -j 1 with '$options'"; exit 1; }
  t1=$(best_ns "$talint" -j 1 $options "$class")
  tn=$(best_ns "$talint" -j "$jobs" $options "$class")
  label=${options:-"classic, with listings"}
  [[ $options == "--no-listing" ]] && label="classic, no listing"
  awk -v l="$label" -v c="$count" -v a="$t1" -v b="$tn" 'BEGIN {
    printf "%-26s %12.3f %14.0f %12.3f %14.0f %7.1fx\n", l, a / 1e9, c / (a / 1e9), b / 1e9, c / (b / 1e9), a / b }'
done
