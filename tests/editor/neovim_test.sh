#!/usr/bin/env bash
# Neovim, headless, with the README's Neovim setup as its whole configuration
# and talint-lsp on PATH, edits a copy of program.src in a scratch folder;
# neovim_session.lua drives it and checks every answer.
# Skips (status 77) without nvim, except in CI, where .ci/run installs it.
# Usage: neovim_test.sh TALINT_LSP README
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
server=$1
readme=$2

if ! command -v nvim >/dev/null; then
  if [[ -n ${CI:-} ]]; then
    echo "FAIL: nvim is missing; .ci/run installs Debian's neovim"
    exit 1
  fi
  echo "skipped: needs nvim (apt-get install neovim)"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config/nvim" "$scratch/bin" "$scratch/project"
awk '/^<!-- neovim snippet -->$/ { marked = 1; next }
     marked && /^```lua$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$readme" >"$scratch/config/nvim/init.lua"
if [[ ! -s $scratch/config/nvim/init.lua ]]; then
  echo "FAIL: README.md has no lua block after <!-- neovim snippet -->"
  exit 1
fi
ln -s "$(cd "$(dirname "$server")" && pwd)/$(basename "$server")" "$scratch/bin/talint-lsp"
cp "$here/program.src" "$scratch/project/"

cd "$scratch/project"
status=0
XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_STATE_HOME=$scratch/state \
  XDG_CACHE_HOME=$scratch/cache PATH="$scratch/bin:$PATH" \
  timeout 120 nvim --headless -i NONE -n -c "luafile $here/neovim_session.lua" </dev/null ||
  status=$?
if ((status == 124)); then echo "FAIL: Neovim did not finish within 120 seconds"; fi
exit $status
