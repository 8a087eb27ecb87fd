#!/usr/bin/env bash
# The layers include one way, down to the ground: a file of a layer includes
# only headers of its own layer and of the layers it stands on, as
# doc/design.md draws them. Tests may reach further, the product never.
set -euo pipefail
root=${1:?usage: include_graph_test.sh SOURCE_DIR}
cd "$root/src"

# Each layer and the layers it may include.
declare -A below=(
  [ground]=""
  [scanner]="ground"
  [parser]="scanner ground"
  [symbols]="scanner ground"
  [listing]="symbols scanner ground"
  [format]="ground"
  [check]="listing symbols parser scanner ground"
  [driver]="check format listing symbols parser scanner ground"
  [lsp]="check symbols scanner ground"
)

status=0
for dir in */; do
  layer=${dir%/}
  if [[ ! -v below[$layer] ]]; then
    echo "src/$layer is not a known layer: add it and what it stands on to $0"
    status=1
    continue
  fi
  while IFS= read -r file; do
    case $file in *_test.cc | *_fuzz.cc) continue ;; esac
    while IFS= read -r included; do
      if [[ $included != "$layer" && " ${below[$layer]} " != *" $included "* ]]; then
        echo "src/$file includes src/$included/..., which $layer does not stand on"
        status=1
      fi
    done < <(sed -n 's|^#include "src/\([a-z_]*\)/.*|\1|p' "$file")
  done < <(find "$layer" -name '*.h' -o -name '*.cc' | sort)
done
exit $status
