#!/usr/bin/env bash
# The layers of src/ include only themselves and the layers below them, and
# collect/scan/ (the speed of the log readers, none of their meaning) only
# platform/, base/ and itself; its tests may also use the line reader they
# drive. Every include that breaks this is named.
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
layers=(platform base config collect chart diag shell)
status=0
rank() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && echo "$i" && return
  done
  echo -1
}
while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=${rel%%/*}
  [[ $rel == main.cc ]] && layer=top
  while IFS= read -r included; do
    target=${included%%/*}
    allowed=true
    if [[ $rel == collect/scan/* ]]; then
      case $included in
        platform/* | base/* | collect/scan/*) ;;
        collect/line_reader.h) [[ $rel == *_test.cc ]] || allowed=false ;;
        *) allowed=false ;;
      esac
    else
      # main.cc stands above every layer.
      if [[ $layer == top ]]; then mine=${#layers[@]}; else mine=$(rank "$layer"); fi
      theirs=$(rank "$target")
      ((theirs >= 0 && theirs <= mine)) || allowed=false
    fi
    if ! $allowed; then
      echo "$rel includes $included" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.cc' -o -name '*.h' | sort)
exit $status
