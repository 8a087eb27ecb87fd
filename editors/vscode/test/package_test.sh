#!/usr/bin/env bash
# Packages the extension as its README says, with no terminal to answer a
# prompt, and checks the .vsix: exactly the files the editor needs, a bundle
# that loads without node_modules, an engine that its libraries accept, and
# the project's licence.
# Skips (status 77) without node or the packages of `npm ci`, except in CI,
# where .ci/run installs them.
# Usage: package_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "$here/../.." && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
if ! command -v npm >/dev/null || [[ ! -d $here/node_modules/@vscode/vsce ]]; then
  [[ -z ${CI:-} ]] || fail "CI: npm ci has not installed the packages in editors/vscode"
  echo "skipped: needs npm and the packages that 'npm ci' installs in editors/vscode"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$here"
timeout 300 npm run package -- --out "$work/talint.vsix" </dev/null >"$work/package.log" 2>&1 ||
  fail "npm run package: $(cat "$work/package.log")"

unzip -Z1 "$work/talint.vsix" | sort >"$work/files.txt"
sort >"$work/expected.txt" <<'EOF'
[Content_Types].xml
extension.vsixmanifest
extension/LICENSE.txt
extension/dist/extension.js
extension/language-configuration.json
extension/package.json
extension/readme.md
extension/syntaxes/talon.tmLanguage.json
EOF
diff "$work/expected.txt" "$work/files.txt" >"$work/files.diff" ||
  fail "the .vsix holds other files than expected (< missing, > extra): $(cat "$work/files.diff")"

mkdir "$work/unpacked"
unzip -q "$work/talint.vsix" -d "$work/unpacked"
cmp -s "$work/unpacked/extension/LICENSE.txt" "$root/LICENSE" || fail "the packaged licence is not LICENSE"

# The unpacked extension lies in a folder with no node_modules above it, so
# the bundle finds nothing but what it holds.
cat >"$work/check.js" <<'EOF'
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const Module = require('node:module');
const semver = require(process.env.SEMVER);
const [extension, modules] = process.argv.slice(2);
const manifest = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8'));

for (const file of [manifest.main, ...manifest.contributes.grammars.map((g) => g.path),
                    ...manifest.contributes.languages.map((l) => l.configuration)]) {
  assert.ok(fs.existsSync(path.join(extension, file)), `the manifest names ${file}, which is not packaged`);
}
for (const name of Object.keys(manifest.dependencies)) {
  const wanted = JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8')).engines?.vscode;
  if (wanted) {
    assert.ok(semver.subset(manifest.engines.vscode, wanted),
              `engines.vscode ${manifest.engines.vscode}, but ${name} needs ${wanted}`);
  }
}

// The editor's API, as far as loading asks for it: every name a class.
const editor = new Proxy({}, { get: (names, name) => (names[name] ??= class {}) });
const load = Module._load;
const outside = [];
Module._load = function (request, ...rest) {
  if (request === 'vscode') return editor;
  if (!Module.isBuiltin(request) && !request.startsWith('.') && !path.isAbsolute(request)) outside.push(request);
  return load.call(this, request, ...rest);
};
const bundle = require(path.join(extension, manifest.main));
assert.deepEqual(outside, [], 'the bundle loads modules it does not hold');
assert.equal(typeof bundle.activate, 'function');
assert.equal(typeof bundle.deactivate, 'function');
EOF
# A minified bundle's error shows its whole line: the end is what tells.
SEMVER=$here/node_modules/semver node "$work/check.js" "$work/unpacked/extension" "$here/node_modules" \
  >"$work/check.log" 2>&1 || fail "$(tail -c 2000 "$work/check.log")"
echo "the .vsix holds the bundle, the manifest, the grammar, the README and the licence, and nothing else"
