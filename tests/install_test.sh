#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed talint on
# an installed example.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/talint share/man/man1/talint.1 share/doc/talint/README.md \
  share/doc/talint/examples/demo.src; do
  [[ -e $prefix/$file ]] || fail "not installed: $file"
done
[[ -x $prefix/bin/talint ]] || fail "bin/talint is not executable"

mkdir "$prefix/work"
cp -r "$prefix/share/doc/talint/examples" "$prefix/work/examples"
cd "$prefix/work"
set +e
"$prefix/bin/talint" examples/demo.src >out.txt
status=$?
set -e
[[ $status == 2 ]] || fail "installed talint: exit status $status on the demo, expected 2"
tail -n +3 out.txt | cmp -s - "$prefix/share/doc/talint/examples/demo.out" ||
  fail "installed talint printed: $(cat out.txt)"
cmp -s examples/demo.lst "$prefix/share/doc/talint/examples/demo.lst" ||
  fail "installed talint wrote another listing"
echo "installed into a scratch prefix; the installed talint checks the demo"
