#!/usr/bin/env bash
# Sends SIGINT (Ctrl-C, the program's Ctrl-Break) to busyhour at random
# moments of runs over logs of some MB, COUNT times (default 30), half of them
# on a QuickBBS system with FrontDoor, half on an OPUS system with Binkley,
# and as many again on a QuickBBS system with binkd. A
# run that is stopped ends with exit code 255 and "*** CTRL-BREAK ***" as its
# last line, one that had finished ends normally; either way each store and
# chart screen is exactly the old one or the new one, and a clean run
# afterwards gives exactly the statistics of an uninterrupted run.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/interrupt.sh [COUNT]
source "$(dirname "$0")/common.sh"
count=${1:-30}

interrupts=0
stopped=0
damaged=0
sessions_wrong=0

# Waits until the run started last handles SIGINT: before that, the signal
# would end the process as it ends any other, not as Ctrl-Break. The shell
# that starts it catches SIGINT too, so the process must be busyhour already.
wait_until_armed() {
  local line mask comm polls=$((LIMIT * 1000)) name
  name=$(basename "$BUSYHOUR")
  while [ $polls -gt 0 ]; do
    polls=$((polls - 1))
    read -r comm 2>/dev/null <"/proc/$pid/comm" || return 1
    [ "$comm" = "${name:0:15}" ] || continue
    mask=
    while read -r line; do
      case $line in SigCgt:*) mask=${line#SigCgt:} mask=${mask//[[:space:]]/} ;; esac
    done <"/proc/$pid/status" 2>/dev/null
    [ -z "$mask" ] && return 1
    [ $((16#$mask & 2)) -ne 0 ] && return 0
  done
  return 1
}

# interrupt_runs COUNT: interrupts at random moments of runs of $system.
interrupt_runs() {
  # How long a run goes on once it handles SIGINT.
  reset_work
  start_busyhour "$work"
  wait_until_armed
  t0=$(now_us)
  finish_busyhour
  armed_us=$(($(now_us) - t0))

  for i in $(seq "$1"); do
    reset_work
    if [ $((RANDOM % 2)) -eq 0 ]; then
      delay=$(random_below "$armed_us")
    else
      delay=$((armed_us * 6 / 10 + $(random_below $((armed_us * 4 / 10)))))
    fi
    start_busyhour "$work"
    wait_until_armed
    sleep "$(seconds_of "$delay")"
    signal_busyhour INT
    finish_busyhour
    interrupts=$((interrupts + 1))
    last=$(tr -d '\r' <"$work/.out" | grep -v '^$' | tail -1)
    case $code in
      255)
        stopped=$((stopped + 1))
        [ "$last" = "*** CTRL-BREAK ***" ] || fail "$system interrupt $i after ${delay}us: exit 255 but the last line is '$last'"
        ;;
      0)
        [ "$last" = "Finished." ] || fail "$system interrupt $i after ${delay}us: exit 0 but the last line is '$last'"
        [ "$(state "$work")" = "$new" ] || fail "$system interrupt $i: finished without the new state"
        ;;
      *) fail "$system interrupt $i after ${delay}us: exit code $code" ;;
    esac
    bad=$(damaged_files "$work" "$old" "$new")
    if [ -n "$bad" ]; then
      fail "$system interrupt $i after ${delay}us: damaged: $bad"
      damaged=$((damaged + 1))
    fi
    check_final_run "$system interrupt $i"
  done
}

for system in quickbbs opus binkd; do
  if [ $system = quickbbs ]; then
    prepare_old_and_new quickbbs 1000 200
    interrupt_runs $(((count + 1) / 2))
  elif [ $system = opus ]; then
    prepare_old_and_new opus 250 60
    interrupt_runs $((count / 2))
  else
    prepare_old_and_new binkd 250 60
    interrupt_runs $(((count + 1) / 2))
  fi
done

echo "interrupts: $interrupts ($stopped stopped the run), stores or screens damaged: $damaged," \
  "sessions lost or counted twice: $sessions_wrong"
[ $failures -eq 0 ]
