#!/usr/bin/env bash
# The editor and CI patterns that the README documents, tried on what the
# real talint prints for every example: the regular expression and the
# problem matcher, the Vim errorformat (when vim is installed), the make and
# CI snippets, and the exit statuses.
# Usage: editor_patterns_test.sh TALINT SOURCE_DIR
set -euo pipefail
talint=$1
root=$2
readme=$root/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The fenced block after the marker line "<!-- $1 -->" in the README.
block_after() {
  awk -v marker="<!-- $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { exit }
    found == 2 { print }' "$readme"
}

regex=$(awk '/^\^Error / { print; exit }' "$readme")
[[ -n $regex ]] || fail "README.md shows no regular expression for diagnostics"
grep -qF "\"regexp\": \"$regex\"," "$readme" || fail "the problem matcher's regexp is not $regex"
efm=$(sed -n 's/^:set errorformat=//p' "$readme")
man_efm=$(sed -n 's/^:set errorformat=//p' "$root/doc/talint.1" | sed 's/\\e/\\/g; s/\\-/-/g')
[[ -n $efm && $efm == "$man_efm" ]] || fail "errorformat: README '$efm', manual page '$man_efm'"

cp -r "$root/examples" "$work/examples"
cd "$work"
for source in examples/*.src; do
  name=${source%.src}
  expected_out=$root/$name.out
  set +e
  "$talint" "$source" >out.txt 2>err.txt
  status=$?
  set -e
  if grep -q 'No error detected' "$expected_out"; then want=0; else want=2; fi
  [[ $status == "$want" ]] || fail "$source: exit status $status, expected $want"
  [[ ! -s err.txt ]] || fail "$source: wrote to standard error: $(cat err.txt)"
  tail -n +3 out.txt | cmp -s - "$expected_out" || fail "$source: output differs from $name.out"
  cmp -s "$name.lst" "$root/$name.lst" || fail "$source: listing differs from $name.lst"

  # Every diagnostic, and nothing else, matches; its groups are file, line, message.
  grep -E "$regex" out.txt >matched.txt || true
  { grep '^Error ' out.txt || true; } | cmp -s - matched.txt ||
    fail "$source: the pattern does not match exactly the diagnostic lines"
  errors=$(grep -c . matched.txt || true)
  grep -qE "^	(No error|$errors Errors? detected)" out.txt ||
    fail "$source: $errors lines matched, the summary says otherwise"
  sed -E "s/$regex/\\1:\\2:\\3/" matched.txt >groups.txt
  if grep -v "^$source:[0-9]*:." groups.txt; then fail "$source: wrong groups above"; fi

  if command -v vim >/dev/null; then
    vim -es -N -u NONE -i NONE -c "set errorformat=$efm" -c 'cgetfile out.txt' \
      -c "call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . ':' . e.lnum . ':' . e.text}), 'quickfix.txt')" \
      -c 'qa!' </dev/null || fail "$source: vim failed"
    cmp -s quickfix.txt groups.txt || {
      diff groups.txt quickfix.txt >&2
      fail "$source: the errorformat reads the diagnostics differently"
    }
  fi
done
command -v vim >/dev/null || echo "vim is not installed: the errorformat was not tried"

# The make snippet stops at a source with errors and drops its listing.
mkdir make && cd make
cp ../examples/clean.src ../examples/demo.src .
block_after "make snippet" >Makefile
[[ -s Makefile ]] || fail "README.md shows no make snippet"
if PATH="$(dirname "$talint"):$PATH" make -k check >make.out 2>&1; then
  fail "make check succeeded on a source with errors"
fi
[[ -f clean.lst && ! -e demo.lst ]] || fail "make kept the wrong listings: $(ls)"
cd ..

# The CI snippet shows only the diagnostics and tells errors from a failure to run.
mkdir ci && cd ci
block_after "ci snippet" >check.sh
[[ -s check.sh ]] || fail "README.md shows no CI snippet"
cp ../examples/clean.src ../examples/demo.src .
set +e
PATH="$(dirname "$talint"):$PATH" bash check.sh >ci.out 2>&1
status=$?
set -e
[[ $status == 2 ]] || fail "CI snippet: exit status $status on errors, expected 2"
sed 's|examples/demo.src|demo.src|' ../examples/demo.out | grep '^Error ' | cmp -s - ci.out ||
  fail "CI snippet printed: $(cat ci.out)"
rm demo.src
mkdir broken.src
set +e
PATH="$(dirname "$talint"):$PATH" bash check.sh >ci.out 2>&1
status=$?
set -e
[[ $status == 1 ]] || fail "CI snippet: exit status $status when talint cannot run, expected 1"
echo "editor and CI patterns agree with talint's output"
