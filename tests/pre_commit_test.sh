#!/usr/bin/env bash
# The hook of .pre-commit-hooks.yaml, run by Debian's pre-commit in a scratch
# repository that uses this tree's hook: a commit with a faulty source is
# stopped with its diagnostics, a clean one goes through, and no listing is
# left behind.
# Usage: pre_commit_test.sh TALINT SOURCE_DIR
# Skips (status 77) without pre-commit, except in CI, where .ci/run installs it.
set -euo pipefail
talint=$1
root=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
if ! command -v pre-commit >/dev/null; then
  [[ -z ${CI:-} ]] || fail "pre-commit is missing; .ci/run installs it"
  echo "pre-commit is missing (.ci/run installs it); not tried"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PRE_COMMIT_HOME=$work/cache HOME=$work GIT_CONFIG_NOSYSTEM=1
mkdir "$work/bin"
ln -s "$talint" "$work/bin/talint"
export PATH=$work/bin:$PATH
git_quiet() { git -c user.name=t -c user.email=t@t -c init.defaultBranch=main "$@" >/dev/null; }

# The hook's repository: this tree's definition, committed.
mkdir "$work/hooks"
cp "$root/.pre-commit-hooks.yaml" "$work/hooks/"
git_quiet -C "$work/hooks" init
git_quiet -C "$work/hooks" add .
git_quiet -C "$work/hooks" commit -m hooks
rev=$(git -C "$work/hooks" rev-parse HEAD)

mkdir "$work/project"
cd "$work/project"
git_quiet init
cat >.pre-commit-config.yaml <<CONFIG
repos:
  - repo: $work/hooks
    rev: $rev
    hooks:
      - id: talint
CONFIG
mkdir lessons
printf 'int g;\n{ x = 1; }\n' >lessons/faulty.src
printf '{ }\n' >clean.src
printf 'not a source\n' >notes.txt
git_quiet add .
if pre-commit run --all-files >"$work/out.txt" 2>&1; then
  fail "the hook passed a faulty source: $(cat "$work/out.txt")"
fi
grep -qx 'lessons/faulty.src:2:3: error: Undefined variable. (x) \[undefined\]' "$work/out.txt" ||
  fail "the hook did not show the diagnostics: $(cat "$work/out.txt")"
grep -qx 'lessons/faulty.src:1:5: warning: Global variable never used. (g) \[unused-global\]' "$work/out.txt" ||
  fail "the hook did not show the warning: $(cat "$work/out.txt")"
printf 'int g;\n{ g = 1; }\n' >lessons/faulty.src
git_quiet add .
pre-commit run --all-files >"$work/out.txt" 2>&1 || fail "the hook stopped clean sources: $(cat "$work/out.txt"; git status --porcelain --untracked-files=all)"
leftover=$(git status --porcelain --untracked-files=all | grep -v '^A ' || true)
[[ -z $leftover ]] || fail "the hook left files behind: $leftover"
echo "pre-commit: the hook stops a faulty source and passes clean ones"
