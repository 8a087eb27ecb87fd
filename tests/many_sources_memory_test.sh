#!/usr/bin/env bash
# sarif holds only the source at hand: on 20,000 tiny sources, each with a
# diagnostic, its peak memory stays within 10 times that of gnu, which keeps
# no source at all.
set -euo pipefail
talint=${1:?usage: many_sources_memory_test.sh TALINT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources"
python3 - "$work/sources" <<'PY'
import sys
for i in range(20000):
    with open(f"{sys.argv[1]}/s{i:05}.src", "w") as f:
        f.write("int unused%d;\n{ }\n" % i)
PY
# The peak resident memory, in KiB, of talint on the folder in FORMAT.
peak() {
  python3 - "$talint" "$1" "$work/sources" <<'PY'
import resource, subprocess, sys
talint, fmt, folder = sys.argv[1:]
run = subprocess.run([talint, "-f", fmt, "--no-listing", folder], stdout=subprocess.DEVNULL)
if run.returncode != 2:
    sys.exit(f"talint -f {fmt} exited with {run.returncode}, not 2")
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
gnu=$(peak gnu)
sarif=$(peak sarif)
echo "peak memory: gnu $gnu KiB, sarif $sarif KiB"
if ((sarif > 10 * gnu)); then
  echo "sarif takes more than 10 times the memory of gnu"
  exit 1
fi
