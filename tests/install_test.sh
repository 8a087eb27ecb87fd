#!/usr/bin/env bash
# Installs the build into a scratch prefix: the programs, the manual pages and
# the documentation land where the README says, every link of the installed
# README leads to an installed file, and the README's commands for an
# installed copy check the installed demo.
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
doc=$prefix/share/doc/talint
files=(bin/talint share/man/man1/talint.1 share/doc/talint/README.md share/doc/talint/LICENSE
  share/doc/talint/examples/demo.src share/doc/talint/doc/language.md)
if [[ -e $build/talint-lsp ]]; then files+=(bin/talint-lsp share/man/man1/talint-lsp.1); fi
for file in "${files[@]}"; do
  [[ -e $prefix/$file ]] || fail "not installed: $file"
done
[[ -x $prefix/bin/talint ]] || fail "bin/talint is not executable"

# Links to files, relative to the page: "[text](path)" or "[text](path#part)".
for page in "$doc/README.md" "$doc/doc/language.md"; do
  while IFS= read -r target; do
    [[ -e $(dirname "$page")/${target%%#*} ]] ||
      fail "${page#"$prefix"/} links to $target, which is not installed"
  done < <(grep -o '\]([^)#:][^):]*)' "$page" | sed 's/^](//; s/)$//')
done

# The commands the README gives for an installed copy, with this prefix.
commands=$(awk '
  $0 == "<!-- installed commands -->" { found = 1; next }
  found == 1 && /^```/ { found = 2; next }
  found == 2 && /^```/ { exit }
  found == 2 { print }' "$doc/README.md")
[[ -n $commands ]] || fail "the installed README shows no commands for an installed copy"
mkdir "$prefix/work"
cd "$prefix/work"
status=0
PATH="$prefix/bin:$PATH" bash -e -c "${commands//\/usr\/local/$prefix}" >out.txt || status=$?
[[ $status == 2 ]] || fail "installed talint: exit status $status on the demo, expected 2"
tail -n +3 out.txt | cmp -s - "$doc/examples/demo.out" ||
  fail "installed talint printed: $(cat out.txt)"
cmp -s examples/demo.lst "$doc/examples/demo.lst" ||
  fail "installed talint wrote another listing"
echo "installed into a scratch prefix; the installed README's links and commands hold"
