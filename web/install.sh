#!/usr/bin/env bash
# Installs the editor, the bundler and the browser driver that the page and
# its test are built with, at the versions of package-lock.json, into
# web/node_modules.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
