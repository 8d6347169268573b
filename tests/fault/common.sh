# Shared by the fault-injection scripts: a QuickBBS system with FrontDoor in a
# scratch directory, a generated mailer log, and the checks on what a run
# leaves behind. Source it with BUSYHOUR and BBSFILE set.
set -u

: "${BUSYHOUR:?BUSYHOUR must name the program}"
: "${BBSFILE:?BBSFILE must name the fixture maker}"
# Every run of a test sees the same day, so that charts can be compared.
TODAY='1993-01-15 12:00:00'
# No run may take longer than this; a hang is a failure, never a wait.
LIMIT=60

# Permissions hold back everyone but root: as root, runs that must meet them
# are made as user nobody, in a directory tree handed to nobody. A script
# that needs such runs calls needs_user first: as root without setpriv or
# user nobody, it is skipped (exit code 77).
tmp=${TMPDIR:-/tmp}
if [ "$(id -u)" -eq 0 ]; then
  AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  give_away() { chown -R 65534:65534 "$1"; }
  if command -v setpriv >/dev/null && getent passwd 65534 >/dev/null; then
    "${AS_USER[@]}" test -w "$tmp" -a -x "$tmp" 2>/dev/null || tmp=/tmp
    needs_user() { :; }
  else
    needs_user() { echo "skipped: the runs are made as user nobody, and setpriv or the user (65534) is missing"; exit 77; }
  fi
else
  AS_USER=()
  give_away() { :; }
  needs_user() { :; }
fi

scratch_root=$(mktemp -d "$tmp/busyhour-fault.XXXXXX")
chmod 755 "$scratch_root"
# The runs' position cache, in the scratch area like every file they write.
export XDG_CACHE_HOME=$scratch_root/cache
fake_clock=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fake_clock.sh
export CLOCKFILES=${CLOCKFILES:-$(dirname "$BBSFILE")/clockfiles}
CLOCKS=$scratch_root/clocks
: >"$CLOCKS"
forget_clocks() { bash "$fake_clock" remove "$CLOCKS"; }
# Only the script itself cleans up: a subshell that is killed runs the trap
# it inherited.
main_pid=$BASHPID
trap '[ "$BASHPID" = "$main_pid" ] && { forget_clocks; chmod -R u+rwX "$scratch_root" 2>/dev/null; rm -rf "$scratch_root"; }' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# make_bbs DIR [SYSTEM]: a BBS in DIR with its text directory TXT\ and
# mailer statistics with the mailer chart. SYSTEM "quickbbs" (the default):
# QuickBBS with CONFIG.BBS and a TIMELOG.BBS, FrontDoor with its log in
# FD.LOG. SYSTEM "opus": OPUS with its log in OPUS.LOG and Binkley with its
# log in BINK.LOG, which hold the same lines (frontdoor_days and
# binkley_days make the logs).
make_bbs() {
  mkdir -p "$1/TXT"
  (
    cd "$1" || exit 1
    if [ "${2:-quickbbs}" = binkd ]; then
      "$BBSFILE" config-bbs CONFIG.BBS --textpath 'TXT\' --name 'Fault Board'
      "$BBSFILE" timelog TIMELOG.BBS --start 01-01-92 --minutes 9=9000,10=12000,20=3000
      printf 'MAILSYSTEM BINKD\r\nMAILLOG binkd.log\r\nMAIL\r\nMAILCHART\r\n' >BUSYHOUR.CTL
    elif [ "${2:-quickbbs}" = opus ]; then
      printf 'BBSSYSTEM Opus\r\nOPUS-LOGPATH OPUS.LOG\r\nTEXTPATH TXT\\\r\n' >BUSYHOUR.CTL
      printf 'MAILSYSTEM Binkley\r\nMAILLOG BINK.LOG\r\nMAIL\r\nMAILCHART\r\n' >>BUSYHOUR.CTL
    else
      "$BBSFILE" config-bbs CONFIG.BBS --textpath 'TXT\' --name 'Fault Board'
      "$BBSFILE" timelog TIMELOG.BBS --start 01-01-92 --minutes 9=9000,10=12000,20=3000
      printf 'MAILSYSTEM FrontDoor\r\nMAILLOG FD.LOG\r\nMAIL\r\nMAILCHART\r\n' >BUSYHOUR.CTL
    fi
  )
}

# append_log DIR SYSTEM FIRST COUNT: the log lines of COUNT days from day
# FIRST on, added to the logs of the BBS in DIR.
append_log() {
  if [ "$2" = binkd ]; then
    binkd_days "$3" "$4" >>"$1/binkd.log"
  elif [ "$2" = opus ]; then
    binkley_days "$3" "$4" >>"$1/BINK.LOG"
    binkley_days "$3" "$4" >>"$1/OPUS.LOG"
  else
    frontdoor_days "$3" "$4" >>"$1/FD.LOG"
  fi
}

# The awk functions of the logs' lines: the "hh:mm:ss" of second X of a day,
# and the "DD Mon" of day number D of the yearless logs (day 0 being 1 March).
log_awk='
function hms(x) { return sprintf("%02d:%02d:%02d", int(x / 3600), int(x % 3600 / 60), x % 60) }
function dayname(d,   m, mon, len) {
  split("Mar Apr May Jun Jul Aug Sep Oct Nov Dec Jan", mon, " ")
  split("31 30 31 30 31 31 30 31 30 31 31", len, " ")
  m = 1
  while (d >= len[m] + 0) { d -= len[m]; m++ }
  return sprintf("%02d %s", d + 1, mon[m])
}'

# binkley_days FIRST COUNT: Binkley and OPUS log lines of COUNT days from day
# number FIRST on, day 0 being 1 March of the year before $TODAY's (the
# lines carry no year, and every day lies within the year before $TODAY), 40
# sessions a day: a call that Binkley connects, OPUS serves between its
# "OPUS" lines, and Binkley ends.
binkley_days() {
  awk -v first="$1" -v count="$2" 'BEGIN {
    for (d = first; d < first + count; d++) {
      day = dayname(d)
      for (s = 0; s < 40; s++) {
        t = s * 2150 + (d * 7) % 60
        l = 60 + (s * 37 + d * 11) % 2000
        printf "# %s %s BINK CONNECT 2400 2:280/%d\r\n", day, hms(t), s
        printf "+ %s %s OPUS Begin, caller %d\r\n", day, hms(t + 5), s
        printf "+ %s %s OPUS End of call\r\n", day, hms(t + l)
        printf "* %s %s BINK END of session\r\n", day, hms(t + l + 3)
      }
    }
  }'"$log_awk"
}

# binkd_days FIRST COUNT [POLLS]: binkd's log (LF line ends) of COUNT days
# from day number FIRST on, dated as binkley_days dates them: binkd started
# each day, then POLLS polls (40 unless given; more are shorter), each an
# outgoing session and the incoming one of the other node, overlapping,
# between lines that are neither starts nor ends.
binkd_days() {
  awk -v first="$1" -v count="$2" -v polls="${3:-40}" 'BEGIN {
    gap = int(86000 / polls)
    longest = polls > 40 ? 300 : 2000
    for (d = first; d < first + count; d++) {
      day = dayname(d)
      printf "\n  %s %s [%d] BEGIN, binkd/1.1a-115/Linux -s binkd.cfg\n", day, hms((d * 7) % 60), 900 + d % 90
      for (s = 0; s < polls; s++) {
        t = 60 + s * gap + (d * 7) % 60
        l = 30 + (s * 37 + d * 11) % longest
        a = 10000 + (d * 97 + s * 2) % 80000; b = a + 1
        printf "+ %s %s [%d] call to 2:280/%d@fidonet\n", day, hms(t), a, s
        printf "+ %s %s [%d] outgoing session with 127.0.0.1:24554\n", day, hms(t + 1), a
        printf "+ %s %s [%d] incoming session with 127.0.0.1\n", day, hms(t + 1), b
        printf "- %s %s [%d] SYS Fault Board\n", day, hms(t + 2), b
        printf "+ %s %s [%d] addr: 2:280/%d@fidonet\n", day, hms(t + 2), a, s
        printf "+ %s %s [%d] done (to 2:280/%d@fidonet, OK, S/R: 1/0 (%d/0 bytes))\n", day, hms(t + l), a, s, l * 100
        printf "+ %s %s [%d] done (from 2:280/%d@fidonet, OK, S/R: 0/1 (0/%d bytes))\n", day, hms(t + l + 2), b, s, l * 100
        printf "  %s %s [%d] session closed, quitting...\n", day, hms(t + l + 2), b
      }
    }
  }'"$log_awk"
}

# frontdoor_days FIRST COUNT: the FrontDoor log of COUNT days from day number
# FIRST on (day 0 is 1 January 1990; 360 days a year of twelve 30-day
# months, so every date is a real one), 60 sessions a day. Every line is later
# than the one before it, so the resume point never meets a session twice.
frontdoor_days() {
  awk -v first="$1" -v count="$2" 'BEGIN {
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", mon, " ")
    for (d = first; d < first + count; d++) {
      yy = 90 + int(d / 360); m = int((d % 360) / 30) + 1; dd = d % 30 + 1
      printf "----------  Mon %02d %s %02d, FrontDoor 2.02\r\n", dd, mon[m], yy
      for (s = 0; s < 60; s++) {
        t = s * 1430 + (d * 7) % 60          # seconds into the day
        len = 30 + (s * 37 + d * 11) % 1300  # session length, seconds
        printf "~ %s  Connect 2400 from 2:280/%d\r\n", hms(t), s
        printf "+ %s  Address 2:280/%d, sysop Someone\r\n", hms(t + 5), s
        if (s % 2) {
          printf "$ %s  End of session, %d bytes\r\n", hms(t + len), len * 100
        } else {
          printf "* %s  End of session\r\n", hms(t + len)
          printf "  %s  Session statistics: %d cps\r\n", hms(t + len + 1), 200 + s
        }
      }
    }
  }'"$log_awk"
}

# paginate: the log lines of stdin in pages of exactly 4096 bytes, each page
# filled up with lines that mean nothing to the reader (":" lines, or an
# empty line). Appended a page at a time, such a log never shows a reader
# part of a line: the system makes a write of one whole page visible at once.
paginate() {
  awk 'BEGIN { RS = "\n"; used = 0 }
    function pad(r) {
      if (r == 2) printf "\r\n"
      else if (r > 2) { printf ":"; for (k = 0; k < r - 3; k++) printf "x"; printf "\r\n" }
      used = 0
    }
    {
      line = $0 "\n"; n = length(line); r = 4096 - used
      if (n > r || r - n == 1) pad(r)
      printf "%s", line; used += n
      if (used == 4096) used = 0
    }
    END { if (used > 0) pad(4096 - used) }'
}

# run_busyhour DIR: one run in DIR, stdout to DIR/.out; the exit code is the
# result (137 when it had to be killed after the time limit).
run_busyhour() {
  start_busyhour "$1"
  finish_busyhour
  return "$code"
}

# state DIR: the sums of the stores and of the chart screens, one a line
# ("-" for a file that is not there).
state() {
  local f
  for f in BUSYHOUR.DAT TIMELOG.OPS TXT/HBAR.ASC TXT/HBAR.ANS TXT/HBARMAIL.ASC TXT/HBARMAIL.ANS \
    TXT/HBAR.BBS TXT/HBAR.GBS TXT/HBARMAIL.BBS TXT/HBARMAIL.GBS; do
    if [ -f "$1/$f" ]; then
      printf '%s %s\n' "$f" "$(sha1sum <"$1/$f" | cut -c1-40)"
    else
      printf '%s -\n' "$f"
    fi
  done
}

# Each file of a state DIR after a kill must be as in OLD or as in NEW.
# Prints the names of the files that are neither.
damaged_files() {
  local dir=$1 old=$2 new=$3 line name
  while read -r line; do
    name=${line%% *}
    if ! grep -qxF "$line" <<<"$old" && ! grep -qxF "$line" <<<"$new"; then echo "$name"; fi
  done < <(state "$dir")
}

# Temporary files of replacements left in DIR or DIR/TXT.
leftovers() {
  find "$1" -maxdepth 2 -name '.*.busyhour-*' | sed "s|^$1/||"
}

# minutes_difference DIR REF: the minutes of DIR's stores less those of
# REF's: above 0, sessions counted twice; below 0, sessions lost.
minutes_difference() {
  local f total=0 a b
  for f in BUSYHOUR.DAT TIMELOG.OPS; do
    [ -f "$2/$f" ] || continue
    a=$("$BBSFILE" dump "$1/$f" 2>/dev/null | sed 's/.*minutes=//' | tr ',' '\n' | awk -F= '{s+=$2} END {print s+0}')
    b=$("$BBSFILE" dump "$2/$f" 2>/dev/null | sed 's/.*minutes=//' | tr ',' '\n' | awk -F= '{s+=$2} END {print s+0}')
    total=$((total + a - b))
  done
  echo "$total"
}

# A random number of microseconds below $1.
random_below() {
  echo $(( (RANDOM * 32768 + RANDOM) % $1 ))
}

# Microseconds since the epoch.
now_us() { date +%s%6N; }

# The fake clock is preloaded into busyhour itself, without faketime's own
# process in between, so that the process started is busyhour and a signal
# reaches it directly. new_clock sets $CLOCK for one run: the library's files
# in /dev/shm are a pair of the run's own (tests/fake_clock.sh), which a
# process that ends by _exit or SIGKILL would leave behind, and forget_clocks
# removes them once the run is over. busyhour and the library are run from
# copies in the scratch directory, which user nobody can reach wherever the
# checkout is.
mkdir "$scratch_root/bin"
cp "$BUSYHOUR" "$scratch_root/bin/busyhour" || exit 1
BUSYHOUR=$scratch_root/bin/busyhour
FAKETIME_LIB=$(bash "$fake_clock" lib) || exit 1
cp "$FAKETIME_LIB" "$scratch_root/bin/libfaketime.so.1"
FAKETIME_LIB=$scratch_root/bin/libfaketime.so.1
new_clock() {
  local shared
  shared=$(bash "$fake_clock" new "$CLOCKS") || exit 1
  CLOCK=(env LD_PRELOAD="$FAKETIME_LIB${LD_PRELOAD:+:$LD_PRELOAD}" FAKETIME="@$TODAY" FAKETIME_DONT_FAKE_MONOTONIC=1
    FAKETIME_SHARED="$shared")
}

# start_busyhour DIR: starts a run in DIR in the background; its process id
# is in $pid.
start_busyhour() {
  new_clock
  (cd "$1" && exec "${CLOCK[@]}" "$BUSYHOUR" >.out 2>.err </dev/null) &
  pid=$!
  pid_started=$(started_at "$pid")
}

# started_at PID: when the process PID began (in clock ticks since boot),
# or nothing when there is none.
started_at() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

# signal_busyhour SIGNAL: sends SIGNAL to the run started last, and to no
# other process: once the run has ended and the shell has reaped it, its
# process id may already be another's (process ids come round again soon on
# a machine running many tests at once), so the signal goes only to a
# process that began when the run did.
signal_busyhour() {
  [ -n "$pid_started" ] && [ "$(started_at "$pid")" = "$pid_started" ] && kill "-$1" "$pid" 2>/dev/null
}

# finish_busyhour: waits for the run started last, killing it after $LIMIT
# seconds; its exit code is in $code (137 when it had to be killed).
finish_busyhour() {
  local polls=$((LIMIT * 500)) stat
  while [ $polls -gt 0 ]; do
    read -r stat 2>/dev/null <"/proc/$pid/stat" || break
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ] || break
    sleep 0.002
    polls=$((polls - 1))
  done
  [ $polls -gt 0 ] || signal_busyhour KILL
  wait "$pid" 2>/dev/null
  code=$?
  forget_clocks
}

# A fractional number of seconds for sleep from microseconds.
seconds_of() { printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)); }

# prepare_old_and_new SYSTEM DAYS-BEFORE DAYS-AFTER: a BBS whose stores
# hold the first days of its logs and whose logs have grown since: $old_dir
# is that state, $new_dir the same after one run over the grown logs; $old
# and $new are their states. The grown logs are some MB long.
prepare_old_and_new() {
  local system=$1 days_before=$2 days_after=$3
  old_dir=$scratch_root/old
  new_dir=$scratch_root/new
  rm -rf "$old_dir" "$new_dir"
  make_bbs "$old_dir" "$system"
  append_log "$old_dir" "$system" 0 "$days_before"
  run_busyhour "$old_dir" || { echo "the first run failed: $(tail -3 "$old_dir/.out")"; exit 1; }
  append_log "$old_dir" "$system" "$days_before" "$days_after"
  cp -a "$old_dir" "$new_dir"
  run_busyhour "$new_dir" || { echo "the run over the grown log failed"; exit 1; }
  old=$(state "$old_dir")
  new=$(state "$new_dir")
  # Counting in two runs gives what one run over the whole log gives.
  local single=$scratch_root/single
  rm -rf "$single"
  make_bbs "$single" "$system"
  append_log "$single" "$system" 0 $((days_before + days_after))
  run_busyhour "$single"
  [ "$(state "$single")" = "$new" ] || fail "$system: two runs and one run over the same log differ"
  rm -rf "$single"
  # How long an uninterrupted run takes, in microseconds.
  local t0 t1
  rm -rf "$scratch_root/timing"
  cp -a "$old_dir" "$scratch_root/timing"
  t0=$(now_us)
  start_busyhour "$scratch_root/timing"
  finish_busyhour
  t1=$(now_us)
  run_us=$((t1 - t0))
  rm -rf "$scratch_root/timing"
}

# reset_work: $work is a fresh copy of the old state, with no cache entry
# (which a run leaves as it is when it has nothing new to say), so that every
# run from it makes the same calls.
reset_work() {
  work=$scratch_root/work
  chmod -R u+rwX "$work" 2>/dev/null
  rm -rf "$work" "$XDG_CACHE_HOME"
  cp -a "$old_dir" "$work"
}

# check_final_run WHAT: a clean run in $work must end with exactly the new
# state and leave no temporary file; counts what differs.
check_final_run() {
  run_busyhour "$work"
  local rc=$?
  [ $rc -eq 0 ] || fail "$1: the clean run after it ended with $rc: $(tr -d '\r' <"$work/.out" | grep -v '^$' | tail -3) $(head -c 300 "$work/.err")"
  if [ "$(state "$work")" != "$new" ]; then
    local diff
    diff=$(minutes_difference "$work" "$new_dir")
    fail "$1: the clean run after it did not give the statistics of an uninterrupted run (minutes $diff)"
    if [ "$diff" -ne 0 ]; then sessions_wrong=$((sessions_wrong + 1)); fi
  fi
  local left
  left=$(leftovers "$work")
  [ -z "$left" ] || fail "$1: temporary files left after the clean run: $left"
}

# run_as_user DIR [BLOCKS]: a run in DIR under the user of the permission
# tests, with its output through a pipe; the exit code is in $code. With
# BLOCKS, files are limited to that many KB (ulimit -f), and the run sees the
# real date, as the fake clock needs a file of its own: such a run must fail
# before it writes a chart screen.
run_as_user() {
  new_clock
  local clock=("${CLOCK[@]}")
  [ -z "${2:-}" ] || clock=(env)
  (cd "$1" && ulimit -f "${2:-unlimited}" && exec timeout -s KILL "$LIMIT" "${AS_USER[@]}" \
    "${clock[@]}" "$BUSYHOUR" 2>/dev/null </dev/null) | tr -d '\r' >"$1/.out"
  code=${PIPESTATUS[0]}
  forget_clocks
}

# run_traced DIR STRACE-OPTION...: a run in DIR under strace; the exit code
# is in $code.
run_traced() {
  local dir=$1
  shift
  new_clock
  (cd "$dir" && timeout -s KILL "$LIMIT" strace -f -qq "$@" "${CLOCK[@]}" "$BUSYHOUR" \
    2>.err </dev/null | tr -d '\r' >.out; exit "${PIPESTATUS[0]}") 2>/dev/null
  code=$?
  forget_clocks
}

strace_works() { strace -f -qq -o /dev/null true 2>/dev/null; }

# has_line DIR TEXT: the run's output holds the line TEXT.
has_line() { grep -qxF -- "$2" "$1/.out"; }
