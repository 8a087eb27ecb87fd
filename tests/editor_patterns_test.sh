#!/usr/bin/env bash
# The editor and CI setups that the README documents, tried on what the real
# talint prints: the regular expression, the VS Code task with its problem
# matcher, both Vim setups (when vim is installed), the make step, the CI,
# GitHub Actions, junit and SARIF steps (under bash -e -o pipefail, as CI
# runners start a step, on a tree of sources, a clean folder and an empty
# one, leaving no file behind), and the .gitignore lines for listings.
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
# its output goes to step.out beside FOLDER and its status is printed.
ci_step() {
  local result=0
  (cd "$2" && bash -e -o pipefail "$work/$1") >"$2.step.out" 2>&1 || result=$?
  echo $result
}
# The files of FOLDER, so that a step is seen to leave none behind.
files_of() { (cd "$1" && find . | sort); }

# A tree of sources as a repository holds them: faulty ones at the top and
# further down, a clean one, notes, and a hidden folder that is passed over.
mkdir -p tree/lessons/week2 tree/.git tree/docs
cp examples/demo.src examples/clean.src tree/
cp examples/syntax.src tree/lessons/
cp examples/stops.src tree/lessons/week2/
cp examples/diagnostics.src tree/.git/
echo notes >tree/docs/notes.txt
sources=(tree/clean.src tree/demo.src tree/lessons/syntax.src tree/lessons/week2/stops.src)
before=$(files_of tree)
mkdir empty clean
cp examples/clean.src clean/

# The shell step: every source's diagnostics as gnu lines, in the order of
# their names, and status 2; nothing is left in the tree.
block_after "ci snippet" >ci.sh
[[ -s ci.sh ]] || fail "README.md shows no CI snippet"
[[ $(ci_step ci.sh tree) == 2 ]] || fail "CI step on faulty sources: not status 2: $(cat tree.step.out)"
for source in "${sources[@]}"; do
  (cd tree && "$talint" -f gnu --no-listing "./${source#tree/}") || true
done >expected.txt
cmp -s expected.txt tree.step.out || fail "CI step printed: $(diff expected.txt tree.step.out)"
[[ $(files_of tree) == "$before" ]] || fail "CI step left files: $(files_of tree)"
[[ $(ci_step ci.sh clean) == 0 && ! -s clean.step.out ]] ||
  fail "CI step on a clean source: $(cat clean.step.out)"
[[ $(ci_step ci.sh empty) == 1 ]] || fail "CI step on a tree without sources: not status 1"

# The GitHub Actions step: an annotation per diagnostic.
block_after "github step" | sed -n 's/^ *run: //p' >github.sh
[[ -s github.sh ]] || fail "README.md shows no GitHub Actions step"
[[ $(ci_step github.sh tree) == 2 ]] || fail "GitHub step: not status 2: $(cat tree.step.out)"
annotations=$(grep -c '^::\(error\|warning\) file=' tree.step.out || true)
diagnostics=$(grep -c ': \(error\|warning\): ' expected.txt || true)
[[ $annotations == "$diagnostics" ]] ||
  fail "GitHub step: $annotations annotations for $diagnostics diagnostics: $(cat tree.step.out)"
[[ $(files_of tree) == "$before" ]] || fail "GitHub step left files: $(files_of tree)"

# The junit step: one report of every source, and the step fails only when
# a source could not be checked.
block_after "junit snippet" >junit.sh
[[ -s junit.sh ]] || fail "README.md shows no junit snippet"
[[ $(ci_step junit.sh tree) == 0 ]] || fail "junit step: $(cat tree.step.out)"
cases=$(python3 -c '
import sys, xml.etree.ElementTree as tree
suite = tree.parse(sys.argv[1]).getroot().find("testsuite")
print(" ".join(case.get("name") for case in suite.iter("testcase")))
' tree/talint-junit.xml) || fail "junit step wrote no report"
[[ $cases == "./clean.src ./demo.src ./lessons/syntax.src ./lessons/week2/stops.src" ]] ||
  fail "junit report: test cases $cases"
rm tree/talint-junit.xml
[[ $(files_of tree) == "$before" ]] || fail "junit step left files: $(files_of tree)"
[[ $(ci_step junit.sh empty) == 1 ]] || fail "junit step on a tree without sources: not status 1"
rm -f empty/talint-junit.xml

# The SARIF step: one log of every source below the folder, no listing; it
# fails only when a source could not be checked.
block_after "sarif snippet" >sarif.sh
[[ -s sarif.sh ]] || fail "README.md shows no SARIF snippet"
[[ $(ci_step sarif.sh tree) == 0 ]] || fail "SARIF step: $(cat tree.step.out)"
results=$(python3 -c '
import json, sys
run, = json.load(open(sys.argv[1]))["runs"]
for r in run["results"]:
    print(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], r["ruleId"])
' tree/talint.sarif) || fail "SARIF step wrote no SARIF log"
for source in "${sources[@]}"; do
  count=$(grep -c "^${source#tree/} " <<<"$results" || true)
  want=$(grep -c "^\./${source#tree/}:[0-9]*:[0-9]*: \(error\|warning\): " expected.txt || true)
  [[ $count == "$want" ]] || fail "SARIF log: $count results for $source, expected $want"
done
rm tree/talint.sarif
[[ $(files_of tree) == "$before" ]] || fail "SARIF step left files: $(files_of tree)"
[[ $(ci_step sarif.sh empty) == 1 ]] || fail "SARIF step: not status 1 when there is no source"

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
