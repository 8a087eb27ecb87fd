#!/usr/bin/env bash
# Runs the node test files given against the built talint-lsp; skips (status
# 77) when node or the packages of install.sh are not there.
# Usage: run_node_tests.sh TALINT_LSP TEST_FILE...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
server=$1
shift
if ! command -v node >/dev/null || [[ ! -d $here/node_modules/vscode-languageserver-protocol ]]; then
  echo "skipped: needs node and the packages that tests/lsp/install.sh installs"
  exit 77
fi
TALINT_LSP=$server exec node --test "$@"
