# Sourced by the scripts that run the command-line cases against busyhour
# built for another system (scripts/windows-tests.sh, scripts/arm64-tests.sh),
# from the checkout's top directory.
#
# run_foreign_cases RUNNER LOGS MARKER [CASE...]: runs each case (default:
# every case of tests/cli) with RUNNER in the program's place; the Linux
# build's bbsfile makes the fixtures, as they are the input. A case is
# skipped when it injects a fault into a Linux system call with strace (that
# reaches neither into wine, whose server makes some of the calls for the
# program, nor past qemu's own threads), or when it holds a file named
# MARKER, whose first line says why. With RETRY_ON set, a case whose output
# holds that text (the emulator's own report that it could not start the
# program) is run again, twice at the most, and the runs given up are noted
# in LOGS/retried. Appends to the arrays passed, failed and skipped, sets
# total to the number of cases, shows the output of each case that fails,
# and writes why each skipped one was skipped to LOGS/skipped.
run_foreign_cases() {
  local runner=$1 logs=$2 marker=$3 name
  shift 3
  local cases=("$@")
  rm -f "$logs/retried"
  if [ ${#cases[@]} -eq 0 ]; then
    for name in tests/cli/*/; do cases+=("$(basename "$name")"); done
  fi
  total=${#cases[@]}
  for name in "${cases[@]}"; do
    if grep -q -w strace "tests/cli/$name/cmd"; then
      skipped+=("$name (a fault injected into a Linux system call)")
      continue
    fi
    if [ -n "$marker" ] && [ -f "tests/cli/$name/$marker" ]; then
      skipped+=("$name ($(head -1 "tests/cli/$name/$marker"))")
      continue
    fi
    local tries=0 code
    while :; do
      bash tests/cli/run_case.sh "tests/cli/$name" "$runner" "$PWD/build/bbsfile" >"$logs/case.log" 2>&1
      code=$?
      [ "$code" -ne 0 ] && [ -n "${RETRY_ON:-}" ] && [ "$tries" -lt 2 ] && grep -q -F "$RETRY_ON" "$logs/case.log" || break
      tries=$((tries + 1))
      { echo "== $name, run $tries"; cat "$logs/case.log"; } >>"$logs/retried"
    done
    case $code in
      0) passed+=("$name") ;;
      77) skipped+=("$name ($(tail -1 "$logs/case.log"))") ;;
      *) failed+=("$name"); cat "$logs/case.log" ;;
    esac
  done
  printf 'skipped %s\n' "${skipped[@]}" >"$logs/skipped"
}
