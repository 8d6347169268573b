#!/usr/bin/env bash
# Sets up, builds and runs every test: once as it ships, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The code's form is .clang-format's: a file that strays is named, and
# `clang-format -i FILE` puts it right.
find src tools bench fuzz -name '*.cc' -o -name '*.h' | sort | xargs clang-format --dry-run -Werror
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUSYHOUR_SANITIZE=ON >/dev/null
ninja -C build-sanitize
ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
