#!/usr/bin/env bash
# Memory a distinct name costs: the peak resident memory of a talint run (from
# /usr/bin/time -v) on N distinct names, less that of a run on an empty main
# body, divided by N. Two inputs for each count: `uses`, names used once and
# never declared, which take room in the name pool only; and `names`, as many
# globals each used once, which the symbol tables and the listing hold too.
#
# Usage: bench/memory.sh [COUNT...]   (default: 8000000, and 4194400, just past
# 2^22 names, where the pool's tables have just doubled). Needs a few hundred
# megabytes of disk in WORK_DIR and a gigabyte of memory. BUILD_DIR and
# WORK_DIR as for bench/run.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
work=${WORK_DIR:-${TMPDIR:-/tmp}/talint-bench}
generator=$root/bench/gen_source.py
counts=("$@")
((${#counts[@]} > 0)) || counts=(8000000 4194400)

echo "== building release talint in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALINT_TESTS=OFF >/dev/null
cmake --build "$build" --target talint >/dev/null
talint=$build/talint
mkdir -p "$work"

# Peak KiB of a run on $1; its exit status (2 for the undeclared names) does not matter.
peak_kib() {
  (cd "$work" && /usr/bin/time -v -o time.txt "$talint" "$1" >/dev/null 2>&1) || true
  awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$work/time.txt"
}

printf '{ }\n' >"$work/empty.src"
baseline=$(peak_kib empty.src)
echo "== baseline (an empty main body): $baseline KiB"
printf "\n%-8s %10s %12s %14s\n" input names "peak MiB" "bytes a name"
for count in "${counts[@]}"; do
  for kind in uses names; do
    src=$kind$count.src
    python3 "$generator" "$kind" "$count" "$work/$src"
    peak=$(peak_kib "$src")
    rm -f "$work/$src" "$work/$kind$count.lst"
    awk -v kind="$kind" -v n="$count" -v peak="$peak" -v base="$baseline" 'BEGIN {
      printf "%-8s %10d %12.1f %14.1f\n", kind, n, peak / 1024, (peak - base) * 1024 / n }'
  done
done
