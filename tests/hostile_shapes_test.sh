#!/usr/bin/env bash
# Every hostile shape of source, checked by the real binary with a stack of
# 1 MiB: nothing in the checker may take stack in proportion to its input, in
# any build (calls in tail position are jumps only when the optimiser says so).
# Each run must end as the shape says, with its summary line, a complete
# listing and nothing on standard error.
# Usage: hostile_shapes_test.sh TALINT
set -euo pipefail
talint=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

# shape NAME STATUS SUMMARY PYTHON: NAME.src holds the text of the Python
# expression (one byte per character); the run must exit with STATUS and end
# standard output with the tab and SUMMARY.
shape() {
  local name=$1 status=$2 summary=$3 text=$4
  python3 -c "import sys; sys.stdout.buffer.write(($text).encode('latin-1'))" >"$name.src"
  local got=0
  (ulimit -s 1024 && exec "$talint" "$name.src") >"$name.out" 2>"$name.err" || got=$?
  local problem=
  if ((got != status)); then
    problem="exit status $got, expected $status"
  elif [[ $(tail -n 1 "$name.out") != $'\t'"$summary" ]]; then
    problem="last line '$(tail -n 1 "$name.out")', expected '$summary'"
  elif [[ -s $name.err ]]; then
    problem="standard error: $(head -c 200 "$name.err")"
  elif ! grep -q '^==================== total definitions' "$name.lst"; then
    problem="the listing has no totals"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $name: $problem"
    failures=$((failures + 1))
  fi
  rm -f "$name.src" "$name.lst"
}

clean='No error detected.'
shape comments 0 "$clean" "'/* c */\n' * 1000000 + '{ }\n'"
shape empty_comments 0 "$clean" "'/**/' * 1000000 + '{ }\n'"
shape blank_lines 0 "$clean" "'\n' * 1000000 + '{ }\n'"
shape blanks 0 "$clean" "' \t' * 5000000 + '{ }\n'"
shape indentation 0 "$clean" "('\n' + ' ' * 1000) * 10000 + '{ }\n'"
shape carriage_returns 0 "$clean" "'\r' * 2000000 + '\r\n' * 1000000 + '{ }\r\n'"
shape nul_in_comment_and_string 0 "$clean" \
  "'int x; /*' + '\0' * 1000000 + '*/ { x = \"' + '\0' * 1000000 + '\"; }\n'"
shape nul_bytes 2 '1 Error detected.' "'\0' * 1000000"
shape long_name 0 "$clean" "'int ' + 'n' * 10000000 + '; { ' + 'N' * 10000000 + ' = 1; }\n'"
shape long_number 0 "$clean" "'int x; { x = ' + '9' * 10000000 + '; }\n'"
shape long_hex_number 0 "$clean" "'int x; { x = 0x' + 'f' * 10000000 + ' + \$' + 'F' * 10000000 + '; }\n'"
shape long_string 0 "$clean" "'int x; { x = \"' + 's^\n' * 3000000 + '\"; }\n'"
shape long_character 0 "$clean" "\"int x; { x = '\" + 'c' * 10000000 + \"'; }\n\""
shape unclosed_comment 2 '1 Error detected.' "'{ } /*' + 'x\n' * 5000000"
shape undefined_names 2 '100000 Errors detected.' \
  "'{ ' + ' + '.join('u%d' % i for i in range(100000)) + '; }\n'"
shape syntax_errors 2 '100000 Errors detected.' "'int x; {' + ' x = ;' * 100000 + ' }\n'"
shape deep_parentheses 0 "$clean" "'int x; { x = ' + '(' * 190 + '1' + ')' * 190 + '; }\n'"
shape deep_blocks 0 "$clean" "'int x; ' + '{ ' * 193 + 'x;' + ' };' * 192 + ' }\n'"
shape too_many_braces 2 '1 Error detected.' "'{' * 1000000"
shape too_many_parentheses 2 '1 Error detected.' "'{ ' + '(' * 1000000"

if ((failures > 0)); then
  echo "$failures hostile shapes failed"
  exit 1
fi
