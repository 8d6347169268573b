#!/usr/bin/env bash
# Sets up, builds busyhour, lays out the sample BBS in build/sample and runs
# busyhour there, then shows what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build busyhour bbsfile >/dev/null
top=$PWD
for kind in samples/*/; do
  name=$(basename "$kind")
  dir=build/sample/$name
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && bash "$top/$kind/make.sh" "$top/build/bbsfile")
  echo "=== busyhour in $dir"
  (cd "$dir" && "$top/build/busyhour") || echo "(exit code $?)"
  for chart in $(cd "$dir" && find . -iname 'HBAR*.A*' -o -iname 'HBAR*.?BS' | sort); do
    echo "=== $dir/${chart#./}"
    # As a caller sees them: in colour on a terminal, plain through a pipe.
    "$top/build/busyhour" --show "$dir/$chart"
    echo
  done
done
