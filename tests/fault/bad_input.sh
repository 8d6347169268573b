#!/usr/bin/env bash
# Input no BBS program would write: binary garbage and NUL bytes in the logs,
# a line of a gigabyte without a CR (made on the spot, as a sparse file of
# NUL bytes), files of a gigabyte where a record is expected, records full of
# 0xFF, length bytes of 255. Every run ends within the time limit, in a few
# MB of memory, with the result the rules for such bytes give.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/bad_input.sh
source "$(dirname "$0")/common.sh"

# A run may use this much address space: far less than any of the large
# files. (A build with AddressSanitizer reserves terabytes and cannot be held
# to it.)
MEMORY_KB=262144
grep -q __asan_init "$BUSYHOUR" && MEMORY_KB=unlimited
cases=0

# run_bad DIR: a run in DIR under the memory limit; exit code in $code.
run_bad() {
  cases=$((cases + 1))
  new_clock
  (cd "$1" && ulimit -v "$MEMORY_KB" && exec timeout -s KILL "$LIMIT" "${CLOCK[@]}" \
    "$BUSYHOUR" 2>.err </dev/null) | tr -d '\r' >"$1/.out"
  code=${PIPESTATUS[0]}
  forget_clocks
}

expect_run() {
  local what=$1 want=$2 last
  [ "$code" = "$want" ] || fail "$what: exit code $code, expected $want: $(grep -v '^$' "$dir/.out" | tail -3)"
  if [ "$want" = 0 ]; then
    [ ! -s "$dir/.err" ] || fail "$what: $(head -c 300 "$dir/.err")"
  else
    # A failed run says so on standard error, in one line.
    [ "$(grep -c "^busyhour: .* (exit $want)\$" "$dir/.err")" = 1 ] || fail "$what: standard error '$(head -c 300 "$dir/.err")'"
  fi
  last=$(grep -v '^$' "$dir/.out" | tail -1)
  [ "$want" != 0 ] || [ "$last" = Finished. ] || fail "$what: last line '$last'"
}

# expect_store WHAT DUMP: BUSYHOUR.DAT is one record, as $BBSFILE dumps it.
expect_store() {
  local got
  got=$("$BBSFILE" dump "$dir/${3:-BUSYHOUR.DAT}")
  [ "$(stat -c %s "$dir/${3:-BUSYHOUR.DAT}")" = 65 ] || fail "$1: the store is not one record"
  [ "$got" = "$2" ] || fail "$1: store '$got', expected '$2'"
}

fresh() {
  dir=$scratch_root/$1
  make_bbs "$dir"
}

# Pseudo-random bytes (Park and Miller), the same on every run.
garbage() {
  LC_ALL=C awk -v n="$1" 'BEGIN { x = 12345; for (i = 0; i < n; i++) { x = (x * 16807) % 2147483647; printf "%c", int(x / 65536) % 256 } }'
}

session='----------  Wed 01 Jan 92, FrontDoor 2.02\r\n~ 10:00:00  Connect\r\n'
counted='first=01-01-92 date=920101 time=101000 minutes=10=11'

# Binary garbage, then a session: the garbage counts nothing (it has no date
# line), the session 10:00:00 to 10:10:00 counts 11 minutes in hour 10.
fresh garbage
garbage 2000000 >"$dir/FD.LOG"
printf '%b' "\r\n$session\$ 10:10:00  End\r\n" >>"$dir/FD.LOG"
run_bad "$dir"
expect_run "garbage log" 0
"$BBSFILE" dump "$dir/BUSYHOUR.DAT" | grep -q 'date=920101 time=101000' || fail "garbage log: the session after it is not the last counted"

# The same garbage as a Binkley log and as an OPUS log.
for reader in binkley opus; do
  d=$scratch_root/garbage-$reader
  cp -a "$dir" "$d"
  rm -f "$d/BUSYHOUR.DAT"
  case $reader in
    binkley) printf 'MAILSYSTEM Binkley\r\nMAILLOG FD.LOG\r\nMAIL\r\nMAILCHART\r\n' >"$d/BUSYHOUR.CTL" ;;
    opus) printf 'BBSSYSTEM Opus\r\nOPUS-LOGPATH FD.LOG\r\nMAILLOG FD.LOG\r\nMAIL\r\n' >"$d/BUSYHOUR.CTL" ;;
  esac
  dir=$d
  run_bad "$dir"
  expect_run "garbage $reader log" 0
done

# NUL bytes within lines and lines of nothing else are bytes like any other.
fresh nul
printf '%b' "$session\0\0\0\0\r\n+ 10:05:00\0 message\0\r\n\$ 10:10:00  End\0\r\n" >"$dir/FD.LOG"
run_bad "$dir"
expect_run "NUL bytes" 0
expect_store "NUL bytes" "$counted"

# A line of a gigabyte without a CR inside a session: cut to 255 NUL bytes,
# it is no line of any kind, and the end after it still counts.
fresh long-line
printf '%b' "$session" >"$dir/FD.LOG"
truncate -s +1G "$dir/FD.LOG"
printf '\r\n$ 10:10:00  End\r\n' >>"$dir/FD.LOG"
run_bad "$dir"
expect_run "line of a gigabyte in the log" 0
expect_store "line of a gigabyte in the log" "$counted"

# The same line in the control file: an unknown command, and the lines after
# it still count (the mailer chart is asked for only after it).
fresh long-control-line
printf '%b' "$session\$ 10:10:00  End\r\n" >"$dir/FD.LOG"
printf 'MAILSYSTEM FrontDoor\r\nMAILLOG FD.LOG\r\nMAIL\r\n' >"$dir/BUSYHOUR.CTL"
truncate -s +1G "$dir/BUSYHOUR.CTL"
printf '\r\nMAILCHART\r\n' >>"$dir/BUSYHOUR.CTL"
run_bad "$dir"
expect_run "line of a gigabyte in the control file" 0
grep -q "^CTL, unknown command:" "$dir/.out" || fail "line of a gigabyte in the control file: no complaint"
[ -f "$dir/TXT/HBARMAIL.ASC" ] || fail "line of a gigabyte in the control file: the lines after it were lost"

# Record files of a gigabyte: only their first record is read.
fresh large-records
printf '%b' "$session\$ 10:10:00  End\r\n" >"$dir/FD.LOG"
"$BBSFILE" store "$dir/BUSYHOUR.DAT"
for f in CONFIG.BBS TIMELOG.BBS BUSYHOUR.DAT; do truncate -s 1G "$dir/$f"; done
run_bad "$dir"
expect_run "record files of a gigabyte" 0
expect_store "record files of a gigabyte" "$counted"

# Records full of 0xFF: names and dates of 0xFF characters, counters at their
# top, resume point -1 / -1: the year 2000 less one day, after the session of
# 1992, which is not counted and moves nothing.
ff() { head -c "$1" /dev/zero | tr '\0' '\377'; }
fresh ff
printf '%b' "$session\$ 10:10:00  End\r\n" >"$dir/FD.LOG"
ff 9711 >"$dir/CONFIG.BBS"
ff 71 >"$dir/TIMELOG.BBS"
ff 65 >"$dir/BUSYHOUR.DAT"
run_bad "$dir"
expect_run "records full of 0xFF" 0
top=$(seq 0 23 | sed 's/$/=65535/' | paste -sd,)
expect_store "records full of 0xFF" "first=$(printf '\377%.0s' 1 2 3 4 5 6 7 8) date=-1 time=-1 minutes=$top"
# The text path is 66 characters of 0xFF, put before the chart's name.
[ -f "$dir/$(printf '\377%.0s' $(seq 66))HBAR.ASC" ] || fail "records full of 0xFF: no chart under the 0xFF text path"

# TIMELOG.OPS full of 0xFF on an OPUS system.
fresh ff-opus
printf '%b' "$session\$ 10:10:00  End\r\n" >"$dir/FD.LOG"
printf 'BBSSYSTEM Opus\r\nOPUS-LOGPATH FD.LOG\r\n' >"$dir/BUSYHOUR.CTL"
ff 65 >"$dir/TIMELOG.OPS"
run_bad "$dir"
expect_run "TIMELOG.OPS full of 0xFF" 0

# Length bytes of 255 before short texts: the field's maximum is taken, the
# rest of it the bytes that follow (NUL bytes here). The text path then
# names the text directory followed by NUL bytes, which end the name where
# the system sees it, as they did on DOS: the directory itself, which cannot
# be written as a file.
fresh length-255
printf '%b' "$session\$ 10:10:00  End\r\n" >"$dir/FD.LOG"
"$BBSFILE" config-bbs "$dir/CONFIG.BBS" --textpath 'TXT\' --name 'Short' --textpath-length 255 --name-length 255
"$BBSFILE" timelog "$dir/TIMELOG.BBS" --start 01-01-92 --start-length 255
run_bad "$dir"
expect_run "length bytes of 255" 5
has_line "$dir" "File access denied - Authorization" || fail "length bytes of 255: no report"
expect_store "length bytes of 255" "$counted"

echo "bad inputs: $cases runs"
[ $failures -eq 0 ]
