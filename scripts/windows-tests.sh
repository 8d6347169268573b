#!/usr/bin/env bash
# Builds busyhour.exe with Debian's mingw-w64 and runs the command-line cases
# of tests/cli against it under wine: the same cases, the same expected
# screens and files as on Linux. Installs what it needs when it is missing.
#
#   bash scripts/windows-tests.sh [CASE_NAME...]     (default: every case)
#
# The fixtures are still made by the Linux build's bbsfile: they are the
# input, and the program under test is the .exe.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
packages=(g++-mingw-w64-x86-64 wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

set -e
cmake -S . -B build -G Ninja >/dev/null
ninja -C build bbsfile
if [ -f build-windows/CMakeCache.txt ]; then
  cmake -S . -B build-windows >/dev/null
else
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C build-windows busyhour
set +e

# A wine prefix of the build's own, made once; its server is kept running
# for the length of the cases so that each run starts at once.
export WINEPREFIX="$root/build-windows/wine"
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the wine prefix (once)..."
  wineboot --init >/dev/null 2>&1
fi
wineserver --persistent
trap 'wineserver --kill' EXIT

# The cases run "$BUSYHOUR"; this runs the .exe in its place.
runner="$root/build-windows/busyhour-wine"
cat >"$runner" <<EOF
#!/bin/sh
exec wine "$root/build-windows/busyhour.exe" "\$@"
EOF
chmod +x "$runner"

cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for d in tests/cli/*/; do cases+=("$(basename "$d")"); done
fi

passed=()
failed=()
for name in "${cases[@]}"; do
  if bash tests/cli/run_case.sh "tests/cli/$name" "$runner" "$root/build/bbsfile"; then
    passed+=("$name")
  else
    failed+=("$name")
  fi
done

echo
echo "Under wine: ${#passed[@]} of ${#cases[@]} cases byte-identical."
[ ${#failed[@]} -eq 0 ] || { printf 'failed: %s\n' "${failed[@]}"; exit 1; }
