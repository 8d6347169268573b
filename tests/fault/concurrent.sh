#!/usr/bin/env bash
# Eight runs started together in one BBS directory while the mailer log grows
# under them, ROUNDS times (default 2) with FrontDoor's log and as many with
# binkd's. Meanwhile a watcher reads the store and
# the chart screens as a BBS would: each must always be whole. Afterwards one
# more run must give exactly the store and the charts that a single run over
# the whole log gives.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/concurrent.sh [ROUNDS]
source "$(dirname "$0")/common.sh"
rounds=${1:-2}
runs=8
started=0
torn=0
sessions_wrong=0

declare -A first_days=([quickbbs]=300 [binkd]=200) more_days=([quickbbs]=150 [binkd]=1)
for system in quickbbs binkd; do
  if [ $system = binkd ]; then
    log=binkd.log
    # binkd's log grows by one busy day, the one before the runs' clock: a
    # run that meets the end of the log inside a session waits for its end,
    # as a session open for less than a day may still end. (Given up after
    # a day, it would hold nothing back, and its end, seen by a later run,
    # would come after what that run counted.) 14 January is day 319.
    TODAY='1993-01-15 00:00:30'
    days() { if [ "$1" = 0 ]; then binkd_days "$@"; else binkd_days 319 "$2" 1500; fi; }
  else
    log=FD.LOG
    days() { frontdoor_days "$@"; }
  fi
  # The log grows a page at a time, the first part already counted.
  base=$scratch_root/base
  rm -rf "$base"
  make_bbs "$base" "$system"
  days 0 "${first_days[$system]}" | paginate >"$base/$log"
  run_busyhour "$base" || { echo "the first run failed"; exit 1; }
  days "${first_days[$system]}" "${more_days[$system]}" | paginate >"$scratch_root/growth"
  pages=$(($(stat -c %s "$scratch_root/growth") / 4096))

  # What one run over the whole log gives.
  reference=$scratch_root/reference
  rm -rf "$reference"
  cp -a "$base" "$reference"
  cat "$scratch_root/growth" >>"$reference/$log"
  run_busyhour "$reference" || { echo "the reference run failed"; exit 1; }
  want=$(state "$reference")
  lines_asc=$(tr -cd '\n' <"$reference/TXT/HBAR.ASC" | wc -c)
  lines_ans=$(tr -cd '\n' <"$reference/TXT/HBAR.ANS" | wc -c)

  # watch DIR: until DIR/.stop exists, reads the store and the system chart
  # screens over and over; every one it reads must be whole: the store 65
  # bytes, a screen as many lines as a screen has.
  watch() {
    local n
    while [ ! -e "$1/.stop" ]; do
      n=$(stat -c %s "$1/BUSYHOUR.DAT" 2>/dev/null)
      [ "$n" = 65 ] || echo "store of $n bytes"
      n=$(tr -cd '\n' <"$1/TXT/HBAR.ASC" | wc -c)
      [ "$n" = "$lines_asc" ] || echo "HBAR.ASC of $n lines"
      n=$(tr -cd '\n' <"$1/TXT/HBAR.ANS" | wc -c)
      [ "$n" = "$lines_ans" ] || echo "HBAR.ANS of $n lines"
    done
  }

  for round in $(seq "$rounds"); do
    work=$scratch_root/work
    rm -rf "$work"
    cp -a "$base" "$work"
    watch "$work" >"$scratch_root/watch" &
    watcher=$!
    # The mailer writes its log on: a few pages at a time, each page whole.
    (
      for ((p = 0; p < pages; p += 8)); do
        dd if="$scratch_root/growth" of="$work/$log" bs=4096 skip=$p count=8 oflag=append conv=notrunc status=none
        sleep 0.002
      done
    ) &
    grower=$!
    pids=()
    for r in $(seq "$runs"); do
      mkdir -p "$work/.run$r"
      new_clock
      (cd "$work" && exec timeout -s KILL "$LIMIT" "${CLOCK[@]}" "$BUSYHOUR" >".run$r/out" 2>&1 \
        </dev/null) &
      pids+=($!)
    done
    for r in $(seq "$runs"); do
      wait "${pids[$((r - 1))]}"
      code=$?
      started=$((started + 1))
      [ $code -eq 0 ] || fail "$system round $round, run $r: exit code $code: $(tail -3 "$work/.run$r/out")"
    done
    forget_clocks
    wait "$grower"
    touch "$work/.stop"
    wait "$watcher"
    if [ -s "$scratch_root/watch" ]; then
      fail "$system round $round: a file was seen torn: $(sort "$scratch_root/watch" | uniq -c | head -3)"
      torn=$((torn + 1))
    fi
    rm -rf "$work"/.run* "$work/.stop"
    run_busyhour "$work" || fail "$system round $round: the run after them ended with $code"
    if [ "$(state "$work")" != "$want" ]; then
      diff=$(minutes_difference "$work" "$reference")
      fail "$system round $round: not the state of a single run (minutes $diff)"
      sessions_wrong=$((sessions_wrong + 1))
    fi
    left=$(leftovers "$work")
    [ -z "$left" ] || fail "$system round $round: temporary files left: $left"
  done
done

echo "concurrent runs: $started in $((2 * rounds)) rounds of $runs, files seen torn: $torn," \
  "sessions lost or counted twice: $sessions_wrong"
[ $failures -eq 0 ]
