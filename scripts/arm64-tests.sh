#!/usr/bin/env bash
# Cross-builds busyhour for 64-bit ARM (a Raspberry Pi with a 64-bit system)
# with Debian's aarch64 toolchain, runs its unit tests and the command-line
# cases of tests/cli under qemu-user, and makes and checks its Debian
# package. Installs what it needs when it is missing: the toolchain, qemu-user,
# and, through Debian's multiarch (arm64 added to dpkg's architectures), the
# fake clock for arm64 programs (libfaketime:arm64), the arm64 C and C++
# libraries that the package's dependencies are worked out from, and zlib
# for arm64 (zlib1g-dev:arm64), which the program links.
#
#   bash scripts/arm64-tests.sh [CASE_NAME...]     (default: every case)
#
# The fixtures are made by the Linux build's bbsfile: they are the input, and
# the program under test is the arm64 one. It says nothing but the result
# unless something fails: then the output of the step that failed follows.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mkdir -p build-arm64/logs
logs=build-arm64/logs
sysroot=/usr/aarch64-linux-gnu

# quietly LOG COMMAND...: COMMAND with its output in $logs/LOG, shown only
# when it fails.
quietly() {
  local log=$logs/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; echo "arm64-tests.sh: '$*' failed (its output above, in $log)"; exit 1; }
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  quietly multiarch.log sh -c "$sudo dpkg --add-architecture arm64 && $sudo apt-get update -qq"
fi
quietly setup.log bash scripts/setup.sh g++-aarch64-linux-gnu qemu-user libfaketime:arm64 libc6:arm64 \
  libstdc++6:arm64 libgcc-s1:arm64 zlib1g-dev:arm64
quietly build-linux.log sh -c 'cmake -S . -B build -G Ninja && ninja -C build bbsfile clockfiles'
if [ -f build-arm64/CMakeCache.txt ]; then
  quietly build-arm64.log sh -c 'cmake -S . -B build-arm64 && ninja -C build-arm64'
else
  quietly build-arm64.log sh -c 'cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo && ninja -C build-arm64'
fi
failed=()

# The unit tests and the fuzz corpus replays, each run by ctest under
# qemu-aarch64 (the toolchain file names it). Left out: the tests that are
# scripts around the native programs (the cases, fault injection, the
# package, real binkd, the browser), run below or by the native tests, and
# the death tests, whose forked child never reports back under qemu-user.
# qemu-user here starts no second thread (a program's first thread waits for
# ever, std::thread alone shows it), so the tests that need one are skipped;
# the native runs have them, and a real arm64 machine runs threads.
if ! BUSYHOUR_TESTS_WITHOUT_THREADS=1 ctest --test-dir build-arm64 -j "$(nproc)" --timeout 300 -E '^(cli|fault|install|binkd|browser)\.|DeathTest' \
    >"$logs/unit.log" 2>&1; then
  grep -E 'Failed|\*\*\*' "$logs/unit.log"
  failed+=("unit tests (build-arm64/logs/unit.log)")
fi
unit=$(grep -o '[0-9]* tests failed out of [0-9]*' "$logs/unit.log" | awk '{print $6 - $1}')

# The cases run "$BUSYHOUR"; this runs the arm64 program in its place under
# qemu-aarch64, with the toolchain's libraries, from a directory of the run's
# own that user nobody reaches. The fake clock is the arm64 library, handed
# to the program alone (tests/fake_clock.sh, FAKE_CLOCK_GUEST).
run_dir=$(mktemp -d /tmp/busyhour-arm64.XXXXXX)
trap 'rm -rf "$run_dir"' EXIT
chmod 755 "$run_dir"
cp build-arm64/busyhour "$run_dir/busyhour"
runner=$run_dir/busyhour-qemu
printf '#!/bin/sh\nexec qemu-aarch64 -L %s %s/busyhour "$@"\n' "$sysroot" "$run_dir" >"$runner"
chmod 755 "$runner"
export FAKE_CLOCK_GUEST=1
FAKE_CLOCK_LIB=$(ls /usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1 2>/dev/null) ||
  { echo "arm64-tests.sh: no libfaketime for arm64"; exit 1; }
export FAKE_CLOCK_LIB

passed=()
skipped=()
source tests/cli/foreign_cases.sh
run_foreign_cases "$runner" "$logs" "" "$@"

# The package for arm64, from the same rules, checked as the amd64 one is.
rm -f build-arm64/busyhour_*.deb
quietly package.log sh -c 'cd build-arm64 && cpack -G DEB'
deb=$(ls build-arm64/busyhour_*_arm64.deb 2>/dev/null)
if [ -z "$deb" ]; then
  failed+=("package"); echo "no arm64 package made (build-arm64/logs/package.log)"
else
  said=$(lintian "$deb" 2>&1 | grep -v -x 'running with root privileges is not recommended!')
  [ -z "$said" ] || { failed+=("lintian"); echo "lintian on $deb: $said"; }
fi

echo "Under qemu-aarch64: ${unit:-0} unit tests passed; ${#passed[@]} of $((total - ${#skipped[@]})) cases byte-identical, ${#skipped[@]} skipped (why: $logs/skipped); package ${deb:-none}."
echo "arm64: ${#passed[@]} passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
[ ${#failed[@]} -eq 0 ] || { printf 'failed: %s\n' "${failed[@]}"; exit 1; }
