#!/usr/bin/env bash
# Benchmark of talint. Builds the release binary into its own build folder,
# generates the inputs once, and prints, for the program shapes and then for
# the name inputs (which show how the time grows with the number of names),
# one line per input: the throughput of talint and of `wc -l` on the same
# file in the same run (best of REPEAT wall times), the instructions per
# source byte of a whole talint run counted by callgrind (repeatable to about
# 0.2%, as the name hash takes a new seed each run; times on a shared machine
# vary far more), and the peak resident memory from /usr/bin/time -v. Then the
# time ratios of the 100,000-name input to the 10,000-name one, and of names
# that all collided in the name hash before it was seeded to as many ordinary
# names.
#
# Settings (environment): SIZE_MB (default 20), REPEAT (5), CALLGRIND (1; 0 skips
# the instruction counts, which take a minute or two), DIAGNOSTICS (1; 0 skips
# the cost per diagnostic of each format), BUILD_DIR, WORK_DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
work=${WORK_DIR:-${TMPDIR:-/tmp}/talint-bench}
size_mb=${SIZE_MB:-20}
repeat=${REPEAT:-5}
callgrind=${CALLGRIND:-1}
generator=$root/bench/gen_source.py
independent=$root/bench/gen_independent.py

echo "== building release talint in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALINT_TESTS=OFF >/dev/null
cmake --build "$build" --target talint >/dev/null
talint=$build/talint

mkdir -p "$work"
# Generates $1 with GENERATOR and the arguments after it unless it is newer
# than the generator.
generate_with() {
  local gen=$1 out=$work/$2
  shift 2
  if [[ ! -f $out || $gen -nt $out ]]; then
    python3 "$gen" "$@" "$out"
  fi
}
generate() { generate_with "$generator" "$@"; }
echo "== inputs in $work"
generate "program${size_mb}mb.src" program "$size_mb"
generate names10k.src names 10000
generate names100k.src names 100000
generate "tables${size_mb}mb.src" tables "$size_mb"
generate names200k.src names 200000
generate colliding100k.src colliding 100000
generate colliding200k.src colliding 200000
generate_with "$independent" "independent${size_mb}mb.src" "$size_mb"

now_ns() { date +%s%N; }

# Best wall time in nanoseconds of REPEAT runs of the command.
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

mb_per_s() { awk -v bytes="$1" -v ns="$2" 'BEGIN { printf "%.1f", bytes / (ns / 1e9) / 1e6 }'; }

instructions_per_byte() {
  local src=$1 bytes=$2 out=$work/callgrind.out
  if [[ $callgrind == 0 ]]; then
    echo "-"
    return
  fi
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out" "$talint" "$(basename "$src")" \
    >/dev/null 2>&1) || true
  awk -v bytes="$bytes" '/^(summary|totals):/ { printf "%.1f", $2 / bytes; exit }' "$out"
}

peak_rss_mb() {
  local src=$1
  (cd "$work" && /usr/bin/time -v "$talint" "$(basename "$src")" 2>&1 >/dev/null) |
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}

summary_line() { (cd "$work" && "$talint" "$(basename "$1")" | tail -n 1 | tr -d '\t') || true; }

header() {
  printf "\n%s\n%-20s %8s %12s %12s %11s %13s  %s\n" "$1" input "MB" "talint MB/s" "wc -l MB/s" \
    "instr/byte" "peak RSS MB" "talint says"
}
declare -A talint_ns
row() {
  local name=$1 src=$work/$1.src bytes t w
  bytes=$(stat -c %s "$src")
  t=$(cd "$work" && best_ns "$talint" "$name.src")
  w=$(best_ns wc -l "$src")
  talint_ns[$name]=$t
  printf "%-20s %8.1f %12s %12s %11s %13s  %s\n" "$name" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(mb_per_s "$bytes" "$t")" "$(mb_per_s "$bytes" "$w")" "$(instructions_per_byte "$src" "$bytes")" \
    "$(peak_rss_mb "$src")" "$(summary_line "$src")"
}
header "Program shapes: whole programs, and declarations with long names, literal tables and comments"
for name in "program${size_mb}mb" "tables${size_mb}mb"; do row "$name"; done
header "A course's program, from a generator written from the language's definition alone"
row "independent${size_mb}mb"
header "Name inputs: N globals each used once, for how the time grows with N and with colliding names"
for name in names10k names100k names200k colliding100k colliding200k; do row "$name"; done
ratio() {
  awk -v a="${talint_ns[$1]}" -v b="${talint_ns[$2]}" -v what="$1 / $2" \
    'BEGIN { printf "time of %s: %.2f\n", what, a / b }'
}
echo
ratio names100k names10k
ratio colliding100k names100k
ratio colliding200k names200k

# What one diagnostic costs in each format (bench/diagnostics.sh), with the
# instruction counts; DIAGNOSTICS=0 leaves it out.
if [[ $callgrind != 0 && ${DIAGNOSTICS:-1} != 0 ]]; then
  echo
  BUILD_DIR=$build WORK_DIR=$work TALINT=$talint "$root/bench/diagnostics.sh"
fi
