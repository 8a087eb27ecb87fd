#!/usr/bin/env bash
# The bench's program written from the language's definition alone
# (bench/gen_independent.py) must be clean: for a few seeds and sizes, the
# classic run finds nothing, exits 0 and writes nothing to standard error.
# Usage: bench_shapes_test.sh TALINT GENERATOR
set -euo pipefail
talint=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
for args in "0.01 --seed 1" "0.002 --seed 9" "0.3 --seed 2" "0.3 --seed 3"; do
  # shellcheck disable=SC2086
  python3 "$generator" ${args%% *} prog.src ${args#* }
  status=0
  "$talint" prog.src >out.txt 2>err.txt || status=$?
  if ((status != 0)) || [[ -s err.txt ]] || [[ $(tail -n 1 out.txt) != $'\tNo error detected.' ]]; then
    echo "generated with '$args': status $status, $(grep -c '^Error' out.txt) errors, e.g.:"
    grep -m 3 '^Error' out.txt || true
    head -c 300 err.txt
    failures=$((failures + 1))
  fi
done
((failures == 0))
