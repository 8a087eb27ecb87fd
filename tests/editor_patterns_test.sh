#!/usr/bin/env bash
# The editor and CI setups that the README documents, tried on what the real
# talint prints: the regular expression, the VS Code task with its problem
# matcher, both Vim setups (when vim is installed), the make, CI and SARIF
# steps (the CI ones under bash -e -o pipefail, as CI runners start a step,
# on folders of clean and faulty sources and on an empty one), and the
# .gitignore lines for listings.
# Usage: editor_patterns_test.sh TALINT SOURCE_DIR
set -euo pipefail
talint=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
readme=$root/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$(dirname "$talint"):$PATH"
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
# The value of ":set OPTION=" in a block.
vim_option() { sed -n "s/^:set $1=//p" <<<"$2"; }

regex=$(awk '/^\^Error / { print; exit }' "$readme")
[[ -n $regex ]] || fail "README.md shows no regular expression for diagnostics"
vim_classic=$(block_after "vim classic")
vim_gnu=$(block_after "vim gnu")
efm=$(vim_option errorformat "$vim_classic")
gnu_efm=$(vim_option errorformat "$vim_gnu")
[[ -n $efm && -n $gnu_efm ]] || fail "README.md shows no errorformat for classic and gnu"
# The manual page shows the classic setup too, in roff.
man_vim=$(sed 's/\\e/\\/g; s/\\-/-/g' "$root/doc/talint.1")
for option in makeprg errorformat; do
  [[ $(vim_option $option "$vim_classic") == "$(vim_option $option "$man_vim")" ]] ||
    fail "$option: README '$(vim_option $option "$vim_classic")', manual page '$(vim_option $option "$man_vim")'"
done
have_vim=false
if command -v vim >/dev/null; then have_vim=true; else echo "vim is not installed: the Vim setups were not tried"; fi

# Fills the quickfix list in vim and writes it as FILE:LINE:COL:TYPE:TEXT.
# quickfix EFM OUTPUT_FILE RESULT [VIM_COMMAND...]: with no command, reads OUTPUT_FILE.
quickfix() {
  local efm=$1 file=$2 result=$3
  shift 3
  local commands=("$@")
  ((${#commands[@]})) || commands=(-c 'cgetfile '"$file")
  vim -es -N -u NONE -i NONE -c "set errorformat=$efm" "${commands[@]}" \
    -c "call writefile(map(filter(getqflist(), {_, e -> e.valid}), {_, e -> bufname(e.bufnr) . ':' . e.lnum . ':' . e.col . ':' . e.type . ':' . e.text}), '$result')" \
    -c 'qa!' </dev/null >/dev/null || fail "vim failed"
}

cp -r "$root/examples" "$work/examples"
cd "$work"
for source in examples/*.src; do
  name=${source%.src}
  expected_out=$root/$name.out
  out_status=0
  "$talint" "$source" >out.txt 2>err.txt || out_status=$?
  if grep -q 'No error detected' "$expected_out"; then want=0; else want=2; fi
  [[ $out_status == "$want" ]] || fail "$source: exit status $out_status, expected $want"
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

  if $have_vim; then
    quickfix "$efm" out.txt quickfix.txt
    sed 's/^\([^:]*:[0-9]*\):/\1:0::/' groups.txt | cmp -s - quickfix.txt || {
      diff groups.txt quickfix.txt >&2
      fail "$source: the classic errorformat reads the diagnostics differently"
    }
    # In the gnu format, every line is an entry: FILE:LINE:COL: KIND: TEXT.
    "$talint" -f gnu --no-listing "$source" >gnu.txt || true
    [[ -s gnu.txt || $want == 0 ]] || fail "$source: no gnu output"
    sed 's/^\(.*\):\([0-9]*\):\([0-9]*\): \([a-z]\)[a-z]*: /\1:\2:\3:\4:/' gnu.txt >entries.txt
    quickfix "$gnu_efm" gnu.txt quickfix.txt
    cmp -s entries.txt quickfix.txt || {
      diff entries.txt quickfix.txt >&2
      fail "$source: the gnu errorformat reads the diagnostics differently"
    }
  fi
done

# :make with either setup, on a file whose name needs quoting.
if $have_vim; then
  mkdir vim && cd vim
  odd="it's my demo.src"
  cp ../examples/demo.src "$odd"
  quickfix "$efm" "" quickfix.txt -c "edit ${odd// /\\ }" -c "set makeprg=$(vim_option makeprg "$vim_classic")" -c 'silent make'
  sed "s|^Error examples/demo.src \\([0-9]*\\) : |$odd:\\1:0::|" "$root/examples/demo.out" |
    grep "^$odd:" | cmp -s - quickfix.txt || fail "classic :make on \"$odd\": $(cat quickfix.txt)"
  [[ -f "it's my demo.lst" ]] || fail "classic :make wrote no listing"
  rm "it's my demo.lst"
  quickfix "$gnu_efm" "" quickfix.txt -c "edit ${odd// /\\ }" -c "set makeprg=$(vim_option makeprg "$vim_gnu")" -c 'silent make'
  "$talint" -f gnu --no-listing "$odd" >gnu.txt || true
  sed 's/^\(.*\):\([0-9]*\):\([0-9]*\): \([a-z]\)[a-z]*: /\1:\2:\3:\4:/' gnu.txt |
    cmp -s - quickfix.txt || fail "gnu :make on \"$odd\": $(cat quickfix.txt)"
  [[ ! -e "it's my demo.lst" ]] || fail "gnu :make wrote a listing"
  cd ..
fi

# The VS Code task: run as VS Code would, with its variables filled in, in a
# workspace where the file stands in a folder with a blank in its name; the
# matcher then finds every diagnostic in that file.
mkdir -p "vscode/my sources"
cp examples/demo.src "vscode/my sources/demo.src"
block_after "vscode tasks" >tasks.json
python3 - tasks.json "$work/vscode" "my sources/demo.src" "$regex" >vscode.txt <<'EOF' ||
import json, os, re, subprocess, sys
tasks_file, workspace, relative_file, regex = sys.argv[1:]
task = json.load(open(tasks_file))["tasks"][0]
fill = lambda text: text.replace("${workspaceFolder}", workspace).replace("${relativeFile}", relative_file)
assert task["type"] == "process", "the task runs talint without a shell"
matcher = task["problemMatcher"]
pattern = matcher["pattern"]
assert pattern["regexp"] == regex, "the matcher's regexp is not the README's"
assert matcher["fileLocation"][0] == "relative"
run = subprocess.run([fill(task["command"])] + [fill(a) for a in task["args"]],
                     cwd=fill(task["options"]["cwd"]), capture_output=True, text=True)
assert run.returncode == 2, run
for line in run.stdout.splitlines():
    m = re.match(pattern["regexp"], line)
    if m:
        path = os.path.join(fill(matcher["fileLocation"][1]), m.group(pattern["file"]))
        assert os.path.isfile(path), path
        print(f"{os.path.relpath(path, workspace)}:{m.group(pattern['line'])}:{m.group(pattern['message'])}")
EOF
  fail "the VS Code task: $(cat vscode.txt)"
sed 's|^Error examples/demo.src \([0-9]*\) : |my sources/demo.src:\1:|' "$root/examples/demo.out" |
  grep '^my sources' | cmp -s - vscode.txt || fail "the VS Code task found: $(cat vscode.txt)"

# The make snippet stops at a source with errors and drops its listing.
mkdir make && cd make
cp ../examples/clean.src ../examples/demo.src .
block_after "make snippet" >Makefile
[[ -s Makefile ]] || fail "README.md shows no make snippet"
if make -k check >make.out 2>&1; then
  fail "make check succeeded on a source with errors"
fi
[[ -f clean.lst && ! -e demo.lst ]] || fail "make kept the wrong listings: $(ls)"
cd ..

# ci_step SNIPPET FOLDER: runs the snippet in FOLDER as a CI runner would;
# its output goes to FOLDER/step.out and its status is printed.
ci_step() {
  local result=0
  (cd "$2" && bash -e -o pipefail "$work/$1") >"$2/step.out" 2>&1 || result=$?
  echo $result
}
# The diagnostics of examples/NAME.src, as a CI step in examples/ shows them.
diagnostics_of() { sed 's|^Error examples/|Error |' "$root/examples/$1.out" | grep '^Error '; }

# The CI step reports every source's diagnostics, and fails after them.
block_after "ci snippet" >ci.sh
[[ -s ci.sh ]] || fail "README.md shows no CI snippet"
mkdir ci ci/empty ci/clean
cp examples/*.src ci/
cp examples/clean.src ci/clean/
[[ $(ci_step ci.sh ci) == 2 ]] || fail "CI step on faulty sources: not status 2: $(cat ci/step.out)"
for source in ci/*.src; do diagnostics_of "$(basename "$source" .src)" || true; done >expected.txt
cmp -s expected.txt ci/step.out || fail "CI step on faulty sources printed: $(cat ci/step.out)"
mkdir ci/a-broken.src # sorts first, and cannot be read
[[ $(ci_step ci.sh ci) == 1 ]] || fail "CI step: not status 1 when talint cannot run"
banner=$("$talint" | head -n 1 || true)
{ printf '%s\n\n%s\n' "$banner" "Error: a-broken.src holds no source (*.src)." && cat expected.txt; } >expected-1.txt
cmp -s expected-1.txt ci/step.out || fail "CI step with a broken source printed: $(cat ci/step.out)"
[[ $(ci_step ci.sh ci/clean) == 0 && ! -s ci/clean/step.out ]] ||
  fail "CI step on a clean source: $(cat ci/clean/step.out)"
[[ $(ci_step ci.sh ci/empty) == 0 && ! -s ci/empty/step.out ]] ||
  fail "CI step on an empty folder: $(cat ci/empty/step.out)"

# The SARIF step: one log of every source below the folder, no listing; it
# fails only when a source could not be checked.
block_after "sarif snippet" >sarif.sh
[[ -s sarif.sh ]] || fail "README.md shows no SARIF snippet"
mkdir -p sarif/sub/deeper sarif/empty sarif/broken
cp examples/demo.src sarif/
cp examples/clean.src sarif/sub/
cp examples/syntax.src sarif/sub/deeper/
[[ $(ci_step sarif.sh sarif) == 0 ]] || fail "SARIF step: $(cat sarif/step.out)"
[[ -z $(find sarif -name '*.lst') ]] || fail "SARIF step wrote listings"
results=$(python3 -c '
import json, sys
run, = json.load(open(sys.argv[1]))["runs"]
for r in run["results"]:
    print(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], r["ruleId"])
' sarif/talint.sarif) || fail "SARIF step wrote no SARIF log"
for source in demo sub/clean sub/deeper/syntax; do
  count=$(grep -c "^$source.src " <<<"$results" || true)
  want=$(diagnostics_of "$(basename "$source")" | grep -c . || true)
  [[ $count == "$want" ]] || fail "SARIF log: $count results for $source.src, expected $want"
done
[[ $(ci_step sarif.sh sarif/empty) == 0 && ! -e sarif/empty/talint.sarif ]] ||
  fail "SARIF step on an empty folder: $(cat sarif/empty/step.out)"
cp examples/demo.src sarif/broken/
mkdir sarif/broken/unreadable.src
[[ $(ci_step sarif.sh sarif/broken) == 1 ]] || fail "SARIF step: not status 1 when a source cannot be checked"

# The .gitignore lines keep listings and the leftovers of a killed run out,
# and nothing else.
mkdir git && cd git
git init -q .
block_after "gitignore snippet" >.gitignore
for ignored in prog.lst a.d/prog.lst .hidden.lst .prog.lst.Ab12Cd; do
  git check-ignore -q --no-index "$ignored" || fail ".gitignore does not ignore $ignored"
done
for kept in prog.src prog.lst.d/prog.src .prog.lst.old.src; do
  if git check-ignore -q --no-index "$kept"; then fail ".gitignore ignores $kept"; fi
done
echo "editor and CI setups agree with talint's output"
