#!/usr/bin/env bash
# Runs the extension's node tests (its life cycle, its problem matcher on
# what TALINT prints, its map of the legend of the talint-lsp beside it); they
# need node alone, no package. Skips (status 77)
# without node, except in CI.
# Usage: node_tests.sh TALINT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null; then
  if [[ -n ${CI:-} ]]; then
    echo "FAIL: CI has no node" >&2
    exit 1
  fi
  echo "skipped: needs node"
  exit 77
fi
TALINT=$1 exec node --test "$here/extension.test.mjs" "$here/problem_matcher.test.mjs" \
  "$here/semantic_tokens.test.mjs"
