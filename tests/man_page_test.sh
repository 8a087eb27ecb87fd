#!/usr/bin/env bash
# The manual page lints clean and renders with its usual sections.
# Usage: man_page_test.sh PAGE
set -euo pipefail
page=$1
if command -v mandoc >/dev/null; then
  complaints=$(mandoc -T lint -W warning "$page" 2>&1) || true
  rendered=$(mandoc -T ascii "$page" | col -b)
elif command -v groff >/dev/null; then
  complaints=$(groff -man -ww -z "$page" 2>&1) || true
  rendered=$(groff -man -T ascii "$page" 2>/dev/null | col -b)
else
  echo "neither mandoc nor groff is installed" >&2
  exit 1
fi
if [[ -n $complaints ]]; then
  echo "$complaints" >&2
  exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES DIAGNOSTICS EXAMPLES BUGS; do
  grep -q "^$section\$" <<<"$rendered" || {
    echo "the manual page has no section $section" >&2
    exit 1
  }
done
echo "manual page: no complaints, all sections present"
