#!/usr/bin/env bash
# The layers include one way, down to the ground: a file of a layer includes
# only headers of its own layer and of the layers below it. Tests may reach
# further, the product never.
set -euo pipefail
root=${1:?usage: include_graph_test.sh SOURCE_DIR}
cd "$root/src"

layers=(ground scanner parser symbols listing format driver lsp)
rank() {
  local i
  for i in "${!layers[@]}"; do
    if [[ ${layers[$i]} == "$1" ]]; then echo "$i"; return; fi
  done
  echo -1
}

status=0
for dir in */; do
  layer=${dir%/}
  own=$(rank "$layer")
  if ((own < 0)); then
    echo "src/$layer is not a known layer: add it to the order in $0"
    status=1
    continue
  fi
  while IFS= read -r file; do
    case $file in *_test.cc | *test_host.* | *_fuzz.cc) continue ;; esac
    while IFS= read -r included; do
      other=$(rank "$included")
      if ((other > own)); then
        echo "src/$file includes src/$included/..., a layer above $layer"
        status=1
      fi
    done < <(sed -n 's|^#include "src/\([a-z_]*\)/.*|\1|p' "$file")
  done < <(find "$layer" -name '*.h' -o -name '*.cc' | sort)
done
exit $status
