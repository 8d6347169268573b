#!/usr/bin/env bash
# The fault-injection tests at full length, with their figures:
#
#   bash tests/fault/run_all.sh [COUNT] [BUILD]
#
# COUNT (default 1000) kills and as many interrupts at random moments, every
# call of a run killed and failed in turn, COUNT / 25 rounds of eight
# concurrent runs, and the unreadable and bad inputs; against the programs
# built in BUILD (default build/).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
count=${1:-1000}
build=${2:-$here/../../build}
export BUSYHOUR=$build/busyhour BBSFILE=$build/bbsfile
status=0
run() {
  local started=$SECONDS
  echo "== $*"
  bash "$here/$1" "${@:2}" | grep -v '^$' | tail -20 || status=1
  echo "   ($((SECONDS - started)) s)"
}
run kill.sh "$count" --all-calls
run interrupt.sh "$count"
run write_failures.sh --all-calls
run unreadable.sh
run concurrent.sh $((count / 25 > 0 ? count / 25 : 1))
run bad_input.sh
exit $status
