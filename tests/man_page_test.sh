#!/usr/bin/env bash
# The manual pages lint clean and render with their usual sections, and what
# talint-lsp(1) says of its options and exit statuses is what the binary does.
# Usage: man_page_test.sh DOC_DIR [TALINT_LSP]
set -euo pipefail
doc=$1
lsp=${2:-}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# check_page PAGE SECTION...
check_page() {
  local page=$doc/$1 complaints rendered
  shift
  if command -v mandoc >/dev/null; then
    complaints=$(mandoc -T lint -W warning "$page" 2>&1) || true
    rendered=$(mandoc -T ascii "$page" | col -b)
  elif command -v groff >/dev/null; then
    complaints=$(groff -man -ww -z "$page" 2>&1) || true
    rendered=$(groff -man -T ascii "$page" 2>/dev/null | col -b)
  else
    fail "neither mandoc nor groff is installed"
  fi
  [[ -z $complaints ]] || fail "$page: $complaints"
  for section in "$@"; do
    grep -q "^$section\$" <<<"$rendered" || fail "$page has no section $section"
  done
}

check_page talint.1 NAME SYNOPSIS DESCRIPTION LISTING "EXIT STATUS" FILES DIAGNOSTICS \
  EXAMPLES BUGS "SEE ALSO"
check_page talint-lsp.1 NAME SYNOPSIS DESCRIPTION OPTIONS "WHAT IT SERVES" "EXIT STATUS" \
  "SEE ALSO"

if [[ -n $lsp ]]; then
  # One framed JSON-RPC message.
  message() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
  initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
  shutdown='{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
  exit_note='{"jsonrpc":"2.0","method":"exit"}'
  # status COMMAND...: the exit status of COMMAND, its output thrown away.
  status() { "$@" >/dev/null 2>&1 && echo 0 || echo $?; }

  version=$(sed -n '/^\.B \\-\\-version$/,/^\.TP/{/^Print$/{n;s/^\.B "\(.*\)"$/\1/p}}' \
    "$doc/talint-lsp.1")
  [[ -n $version && $("$lsp" --version) == "$version" ]] ||
    fail "talint-lsp --version prints '$("$lsp" --version)', the page says '$version'"
  [[ $(status "$lsp" --help) == 0 && $(status "$lsp" -h) == 0 ]] || fail "--help is not status 0"
  [[ $(status "$lsp" --bogus) == 1 ]] || fail "an unknown option is not status 1"
  [[ -n $("$lsp" --bogus 2>&1 >/dev/null) ]] || fail "an unknown option says nothing on stderr"
  [[ $( (message "$initialize"; message "$shutdown"; message "$exit_note") |
    status "$lsp" --stdio) == 0 ]] || fail "shutdown then exit is not status 0"
  [[ $( (message "$initialize"; message "$shutdown") | status "$lsp") == 0 ]] ||
    fail "input ended after shutdown is not status 0"
  [[ $( (message "$initialize"; message "$exit_note") | status "$lsp") == 1 ]] ||
    fail "exit without shutdown is not status 1"
  [[ $(status "$lsp" </dev/null) == 1 ]] || fail "input ended before shutdown is not status 1"
fi
echo "manual pages: no complaints, all sections present"
