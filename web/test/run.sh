#!/usr/bin/env bash
# Runs the playground's tests: `module` compares the module's outputs with the
# native binary's in node; `page` drives the page in Chromium. Skips (status
# 77) without what they need, except in CI, where .ci/run installs it.
# Usage: run.sh module|page TALINT WEB_DIR SOURCE_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
kind=$1 talint=$2 web=$3 root=$4
[[ -d $web ]] && web=$(cd "$web" && pwd)

skip() {
  if [[ -n ${CI:-} ]]; then
    echo "missing in CI: $1"
    exit 1
  fi
  echo "skipped: needs $1"
  exit 77
}

command -v node >/dev/null || skip "node"
[[ -f $web/talint.wasm ]] || skip "the module: the WebAssembly toolchain (see README.md)"
if [[ $kind == page ]]; then
  [[ -d $here/../node_modules/puppeteer-core ]] || skip "the packages of web/install.sh"
  [[ -f $web/index.html ]] || skip "the page: cmake --build build --target playground"
  command -v chromium >/dev/null || skip "chromium (apt-get install chromium)"
fi
TALINT=$talint TALINT_WEB=$web TALINT_SOURCE=$root exec node --test "$here/$kind.test.mjs"
