#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for the given number of seconds
# (default 60) on as many workers as given (default 1), one after the other:
#   check  talint_fuzz, whole checks on arbitrary bytes up to 8 KiB;
#   large  talint_fuzz_large, sources of up to 1 MiB described compactly, under
#          a 1 MiB stack so that stack growing with the input shows early;
#   files  talint_fuzz_files, the command line on real files;
#   lsp    talint_lsp_fuzz, the language server's message loop, from whole
#          sessions over the examples.
# A third argument names the ones to run. A finding fails the run and its
# reproducer is printed; findings stay in build-fuzz/findings/TARGET/.
set -euo pipefail
seconds=${1:-60}
workers=${2:-1}
targets=${3:-check large files lsp}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTALINT_FUZZ=ON -DTALINT_TESTS=OFF -DTALINT_WERROR=ON >/dev/null
binaries=()
for target in $targets; do
  case "$target" in
    check) binaries+=(talint_fuzz) ;;
    large) binaries+=(talint_fuzz_large) ;;
    files) binaries+=(talint_fuzz_files) ;;
    lsp) binaries+=(talint_lsp_fuzz) ;;
    *)
      echo "unknown fuzz target: $target (check, large, files or lsp)" >&2
      exit 2
      ;;
  esac
done
cmake --build "$build" --target "${binaries[@]}"

# The files fuzzer keeps its folders here, in memory where it can (four times
# the executions), and a crashed one cannot remove its own.
tmp_base="$build"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp_base=/dev/shm
TMPDIR="$(mktemp -d "$tmp_base/talint-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
cat "$root/fuzz/talint.dict" "$root/fuzz/large.dict" >"$build/large.dict"

# Copies the golden sources into a corpus, each behind the bytes given
# (printf escapes); tests/cases and examples share some names.
seed() {
  local corpus=$1 prefix=$2 src
  for src in "$root"/tests/cases/*.src "$root"/tests/format_cases/*.src "$root"/examples/*.src; do
    { printf "$prefix"; cat "$src"; } >"$corpus/$(basename "$(dirname "$src")")-$(basename "$src")${prefix//\\/-}"
  done
}

status=0
for target in $targets; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  rm -f "$findings"/*
  stack_kib=""
  case "$target" in
    check)
      binary=talint_fuzz
      seed "$corpus" ""
      options=(-max_len=8192 -dict="$root/fuzz/talint.dict" -timeout=10)
      ;;
    large)
      binary=talint_fuzz_large
      seed "$corpus" ""
      cp "$root"/fuzz/seeds/large/* "$corpus"/
      # A mebibyte of undefined names checked four ways (two classic runs,
      # the records, the json output) takes up to about 20 s under the
      # sanitizers: the time limit is for hangs, not for that.
      options=(-max_len=4096 -dict="$build/large.dict" -timeout=60)
      stack_kib=1024
      ;;
    files)
      binary=talint_fuzz_files
      # The first byte of an input chooses the shape of the files (fuzz/fuzz_files.cc).
      for shape in 00 09 12 1b 24 2d 30 3e 47 92 d8; do seed "$corpus" "\\x$shape"; done
      options=(-max_len=8192 -dict="$root/fuzz/talint.dict" -timeout=10)
      ;;
    lsp)
      binary=talint_lsp_fuzz
      python3 "$root/fuzz/lsp_seeds.py" "$corpus" "$root"/examples/*.src "$root"/tests/cases/demo.src
      options=(-max_len=65536 -dict="$root/fuzz/lsp.dict" -timeout=10)
      ;;
  esac
  [ "$workers" -gt 1 ] && options+=(-fork="$workers" -ignore_crashes=0)
  echo "== fuzz $target for $seconds s on $workers worker(s)"
  ( cd "$findings"
    if [ -n "$stack_kib" ]; then ulimit -s "$stack_kib"; fi
    "$build/fuzz/$binary" "$corpus" -max_total_time="$seconds" -artifact_prefix="$findings/" \
      -rss_limit_mb=2048 -print_final_stats=1 "${options[@]}" ) 2>&1 | tail -n 30 || status=1

  for f in "$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*; do
    [ -e "$f" ] || continue
    echo "== reproducer $f"
    od -A d -c "$f" | head -n 40
    status=1
  done
done
exit "$status"
