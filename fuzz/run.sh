#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer, under ASan and UBSan.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# Each target (all of them by default; see fuzz/CMakeLists.txt) runs for
# SECONDS (default 60), all targets side by side. Each starts from its seed
# corpus in fuzz/corpus/<target>/ and grows a working corpus in
# build-fuzz/work/<target>/; a crash, leak, hang or broken check is saved as
# build-fuzz/work/<target>/crash-* (or leak-*, timeout-*, oom-*), and the run
# ends with a table of executions per target and what was found. A finding,
# once fixed, goes into fuzz/corpus/<target>/ as a regression input.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n '/^set(FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | tr -d '()' | tail -n +2 | tr -s ' ' '\n' | grep -v '^$')
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSYHOUR_FUZZ=ON \
  -DBUSYHOUR_TESTS=OFF >/dev/null
ninja -C build-fuzz >/dev/null

work=$root/build-fuzz/work
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus"
  max_len=4096
  [ "$t" = line_reader ] && max_len=70000
  [ "$t" = control_file ] && max_len=12000
  (
    cd "$work/$t"
    ASAN_OPTIONS=detect_leaks=1 "$root/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=$max_len -print_final_stats=1 -artifact_prefix="$work/$t/" \
      "$work/$t/corpus" "$root/fuzz/corpus/$t" >"$work/$t/log" 2>&1 || true
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

printf '%-16s %12s %8s %8s  %s\n' target executions seconds corpus findings
total=0
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$t/log" | tail -1)
  size=$(find "$work/$t/corpus" -type f | wc -l)
  found=$(cd "$work/$t" && ls crash-* leak-* timeout-* oom-* slow-unit-* 2>/dev/null | tr '\n' ' ' || true)
  printf '%-16s %12s %8s %8s  %s\n' "$t" "${runs:-?}" "${took:-?}" "$size" "${found:-none}"
  total=$((total + ${runs:-0}))
done
echo "total executions: $total"
