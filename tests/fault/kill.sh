#!/usr/bin/env bash
# Kills busyhour with SIGKILL at random moments of runs over logs of some MB,
# COUNT times (default 30), in series of one to three kills before a clean
# run, half of them on a QuickBBS system with FrontDoor (one store), half on
# an OPUS system with Binkley (two stores), and as many again on a QuickBBS
# system with binkd. After every kill each store and chart screen is exactly the old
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

kills=0
exact=0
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

# random_kills COUNT: kills at random moments.
random_kills() {
  i=0
  while [ $i -lt "$1" ]; do
    reset_work
    series=$((1 + RANDOM % 3))
    for _ in $(seq "$series"); do
      [ $i -lt "$1" ] || break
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
      signal_busyhour KILL
      finish_busyhour
      kills=$((kills + 1))
      check_after_kill "$system kill $i after ${delay}us"
    done
    check_final_run "$system kill $i"
  done
}

# exact_kills: on entering the Nth call of each kind.
exact_kills() {
  reset_work
  trace=$scratch_root/trace
  run_traced "$work" -y -o "$trace" -e trace=openat,write,fdatasync,fsync,rename,unlink
  [ "$(state "$work")" = "$new" ] || fail "$system: the traced run did not give the new state"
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
      check_after_kill "$system kill on $call #$n"
      check_final_run "$system kill on $call #$n"
    done
  done
}

sizes=
for system in quickbbs opus binkd; do
  case $system in
    quickbbs) prepare_old_and_new quickbbs 1000 200 ;;
    opus) prepare_old_and_new opus 250 60 ;;
    binkd) prepare_old_and_new binkd 250 60 ;;
  esac
  sizes="$sizes $system: run of ${run_us}us over $(($(du -cb "$old_dir"/*.LOG "$old_dir"/*.log 2>/dev/null | tail -1 | cut -f1) / 1024)) KB of logs;"
  # The shell's notices of the runs it killed go nowhere.
  case $system in
    quickbbs) random_kills $(((count + 1) / 2)) ;;
    opus) random_kills $((count / 2)) ;;
    binkd) random_kills $(((count + 1) / 2)) ;;
  esac 2>/dev/null
  if strace_works; then exact_kills; else echo "strace cannot trace here: exact moments skipped"; fi
done

echo "kills: $kills ($exact at exact calls), stores or screens damaged: $damaged," \
  "sessions lost or counted twice: $sessions_wrong;$sizes"
[ $failures -eq 0 ]
