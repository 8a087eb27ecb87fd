#!/usr/bin/env bash
# What one diagnostic costs in each output format: instructions (callgrind)
# and peak resident memory (/usr/bin/time -v) of a run on a source with N
# diagnostics (`gen_source.py uses N`: N names used once and never declared),
# less those of a run in the same format on a clean program of the same size
# (`gen_source.py program`, scaled to the same number of bytes), divided by N.
#
# Usage: bench/diagnostics.sh [FORMAT...]   (default: gnu pretty json sarif)
# Settings (environment): COUNT (100000), BUILD_DIR, WORK_DIR as for
# bench/run.sh, TALINT (a binary to measure instead of building one).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
work=${WORK_DIR:-${TMPDIR:-/tmp}/talint-bench}
count=${COUNT:-100000}
generator=$root/bench/gen_source.py
formats=("$@")
((${#formats[@]} > 0)) || formats=(gnu pretty json sarif)

if [[ -z ${TALINT:-} ]]; then
  echo "== building release talint in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALINT_TESTS=OFF >/dev/null
  cmake --build "$build" --target talint >/dev/null
fi
talint=${TALINT:-$build/talint}
mkdir -p "$work"

faulty=uses$count.src
clean=clean$count.src
if [[ ! -f $work/$faulty || $generator -nt $work/$faulty ]]; then
  python3 "$generator" uses "$count" "$work/$faulty"
fi
bytes=$(stat -c %s "$work/$faulty")
if [[ ! -f $work/$clean || $generator -nt $work/$clean ]]; then
  python3 "$generator" program "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$work/$clean"
fi
clean_bytes=$(stat -c %s "$work/$clean")

instructions() {
  local out=$work/callgrind.$1.$2.out
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out" "$talint" --no-listing \
    -f "$1" "$2" >/dev/null 2>&1) || true
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}
peak_kib() {
  (cd "$work" && /usr/bin/time -v -o "time.$1.$2.txt" "$talint" --no-listing -f "$1" "$2" \
    >/dev/null 2>&1) || true
  awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$work/time.$1.$2.txt"
}

echo "== $count diagnostics in $faulty ($bytes bytes), against $clean ($clean_bytes bytes)"
printf "%-8s %16s %16s %18s %16s\n" format "instructions" "clean, scaled" "instr/diagnostic" \
  "bytes/diagnostic"
for format in "${formats[@]}"; do
  i_faulty=$(instructions "$format" "$faulty")
  i_clean=$(instructions "$format" "$clean")
  m_faulty=$(peak_kib "$format" "$faulty")
  m_clean=$(peak_kib "$format" "$clean")
  awk -v f="$format" -v a="$i_faulty" -v c="$i_clean" -v b="$bytes" -v cb="$clean_bytes" \
    -v n="$count" -v ma="$m_faulty" -v mc="$m_clean" 'BEGIN {
      scaled = c * b / cb
      printf "%-8s %16.0f %16.0f %18.0f %16.0f\n", f, a, scaled, (a - scaled) / n, (ma - mc) * 1024 / n }'
done
