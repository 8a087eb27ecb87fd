#!/usr/bin/env bash
# Builds the fuzzer with clang and runs it for the given number of seconds
# (default 60) on as many workers as given (default 1). A finding fails the
# run and its reproducer is printed.
set -euo pipefail
seconds=${1:-60}
workers=${2:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTALINT_FUZZ=ON -DTALINT_TESTS=OFF -DTALINT_WERROR=ON >/dev/null
cmake --build "$build" --target talint_fuzz

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
cp "$root"/tests/cases/*.src "$root"/tests/format_cases/*.src "$root"/examples/*.src "$corpus"/ 2>/dev/null || true
rm -f "$findings"/*

status=0
(cd "$findings" && "$build/fuzz/talint_fuzz" "$corpus" -max_total_time="$seconds" -max_len=8192 \
   -dict="$root/fuzz/talint.dict" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
   $([ "$workers" -gt 1 ] && echo "-fork=$workers -ignore_crashes=0") ) 2>&1 | tail -n 40 || status=$?

for f in "$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*; do
  [ -e "$f" ] || continue
  echo "== reproducer $f"
  od -A d -c "$f" | head -n 40
  status=1
done
exit "$status"
