#!/usr/bin/env bash
# Kills busyhour with SIGKILL at random moments of runs over a mailer log of
# some MB, COUNT times (default 30), in series of one to three kills before a
# clean run. After every kill each store and chart screen is exactly the old
# one or the new one; the clean run gives exactly the statistics of an
# uninterrupted run and leaves no temporary file. With strace, the run is
# also killed on entering each of its calls that create, write, sync, rename
# or remove a file, one after the other.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/kill.sh [COUNT] [--all-calls]
#
# Without --all-calls only the calls that write the stores and the screens in
# place (sync and rename) are enumerated, and every write of a sample.
source "$(dirname "$0")/common.sh"
count=${1:-30}
all_calls=${2:-}

prepare_old_and_new 1000 200
kills=0
damaged=0
sessions_wrong=0

check_after_kill() {
  local bad
  bad=$(damaged_files "$work" "$old" "$new")
  if [ -n "$bad" ]; then
    fail "$1: damaged after the kill: $bad"
    damaged=$((damaged + 1))
  fi
}

# The shell's notices of the runs it killed go nowhere.
i=0
while [ $i -lt "$count" ]; do
  reset_work
  series=$((1 + RANDOM % 3))
  for _ in $(seq "$series"); do
    [ $i -lt "$count" ] || break
    i=$((i + 1))
    # Moments over the whole run and a little past it, half of them in its
    # last fifth, where the stores and screens are written.
    if [ $((RANDOM % 2)) -eq 0 ]; then
      delay=$(random_below $((run_us * 12 / 10)))
    else
      delay=$((run_us * 8 / 10 + $(random_below $((run_us * 3 / 10)))))
    fi
    start_busyhour "$work"
    sleep "$(seconds_of "$delay")"
    kill -KILL "$pid" 2>/dev/null
    finish_busyhour
    kills=$((kills + 1))
    check_after_kill "kill $i after ${delay}us"
  done
  check_final_run "kill $i"
done 2>/dev/null

# Exact moments: on entering the Nth call of each kind.
exact=0
if strace_works; then
  reset_work
  trace=$scratch_root/trace
  run_traced "$work" -y -o "$trace" -e trace=openat,write,fdatasync,fsync,rename,unlink
  [ "$(state "$work")" = "$new" ] || fail "the traced run did not give the new state"
  # The program's own work begins where it takes the lock on its directory;
  # the calls before are the loader's and the fake clock's.
  begin=$(grep -n 'openat(AT_FDCWD[^,]*, "\.", O_RDONLY|O_CLOEXEC|O_DIRECTORY' "$trace" | head -1 | cut -d: -f1)
  [ -n "$begin" ] || fail "no lock taken in the traced run"
  for call in openat write fdatasync fsync rename unlink; do
    total=$(grep -c "^[0-9]* *$call(" "$trace")
    first=$(($(head -n "$((begin - 1))" "$trace" | grep -c "^[0-9]* *$call(") + 1))
    for n in $(seq "$first" "$total"); do
      if [ -z "$all_calls" ] && [ "$call" != fdatasync ] && [ "$call" != fsync ] && [ "$call" != rename ] &&
        [ $((RANDOM % 8)) -ne 0 ]; then
        continue
      fi
      reset_work
      run_traced "$work" -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n"
      kills=$((kills + 1))
      exact=$((exact + 1))
      check_after_kill "kill on $call #$n"
      check_final_run "kill on $call #$n"
    done
  done
else
  echo "strace cannot trace here: exact moments skipped"
fi

echo "kills: $kills ($exact at exact calls), stores or screens damaged: $damaged," \
  "sessions lost or counted twice: $sessions_wrong, run of ${run_us}us over $(($(stat -c %s "$old_dir/FD.LOG") / 1024)) KB"
[ $failures -eq 0 ]
