#!/usr/bin/env bash
# Installs the validators that the json and sarif tests run (a JSON Schema
# validator and the SARIF multitool, which ships a native binary) from the
# npm registry, at the versions of package-lock.json, into build-npm/.
# Usage: tests/npm/install.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=$here/../../build-npm
mkdir -p "$dest"
cp "$here/package.json" "$here/package-lock.json" "$dest/"
cd "$dest"
npm ci --no-audit --no-fund --loglevel=error
# The package marks its binary executable in an install script, which newer
# npm releases may not run.
chmod u+x node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool
