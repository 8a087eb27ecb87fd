#!/usr/bin/env bash
# Installs the client library and the grammar tokenizer that the protocol and
# grammar tests use, at the versions of package-lock.json, into
# tests/lsp/node_modules.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
