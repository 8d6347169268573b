#!/usr/bin/env bash
# Writes that fail: a file size limit, a read-only text directory, a store
# that cannot be replaced, and (with strace) a failure injected into every
# call that creates, writes, syncs or renames a file of the run (only the
# store is synced). The run ends
# with a failure report and an exit code other than 0; the file it was
# writing keeps its old contents, every other file is old or new; a clean run
# afterwards gives exactly the statistics of an uninterrupted run.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/write_failures.sh [--all-calls]
source "$(dirname "$0")/common.sh"
needs_user
all_calls=${1:-}

prepare_old_and_new quickbbs 300 30
injected=0
damaged=0
sessions_wrong=0

# expect_failure WHAT CODE REPORT KEPT: the run ended with CODE (any code but
# 0 when CODE is "nonzero"), its output holds the line REPORT (when given),
# the file KEPT is as it was, and nothing is damaged.
expect_failure() {
  local what=$1 want=$2 report=$3 kept=$4 bad
  injected=$((injected + 1))
  if [ "$want" = nonzero ]; then
    [ "$code" -ne 0 ] || fail "$what: exit code 0"
  else
    [ "$code" = "$want" ] || fail "$what: exit code $code, expected $want"
  fi
  # The transcript drops the blank that ends "caused : ".
  [ -z "$report" ] || has_line "$work" "$report" || fail "$what: no line '$report' in: $(tail -4 "$work/.out")"
  if [ -n "$kept" ] && ! grep -qxF "$(state "$work" | grep "^$kept ")" <<<"$old"; then
    fail "$what: $kept is not the old one"
    damaged=$((damaged + 1))
  fi
  bad=$(damaged_files "$work" "$old" "$new")
  if [ -n "$bad" ]; then
    fail "$what: damaged: $bad"
    damaged=$((damaged + 1))
  fi
  chmod -R u+rwX "$work"
  check_final_run "$what"
}

# No room for a single byte: the store is not written.
reset_work
give_away "$work"
run_as_user "$work" 0
has_line "$work" "Write fault - Out of resource" || fail "file size limit 0: no DOS error text"
expect_failure "file size limit 0" 101 "Access on BUSYHOUR.DAT caused :" BUSYHOUR.DAT

# Room for the store but not for a chart screen.
reset_work
give_away "$work"
run_as_user "$work" 1
expect_failure "file size limit 1 KB" 101 "Access on TXT\\HBAR.ASC caused :" TXT/HBAR.ASC

# The text directory is read-only. DOS reports access denied (5), a code
# whose report does not name the file.
reset_work
give_away "$work"
chmod 555 "$work/TXT"
run_as_user "$work"
expect_failure "read-only text directory" 5 "File access denied - Authorization" TXT/HBAR.ASC

# The store is read-only: refused when it is loaded, before the log is read,
# with DOS's access denied, the report naming it.
reset_work
give_away "$work"
chmod 444 "$work/BUSYHOUR.DAT"
run_as_user "$work"
expect_failure "read-only store" 5 "Access on BUSYHOUR.DAT caused :" BUSYHOUR.DAT

# The BBS directory is read-only: the store opens, but no file can be made
# beside it to replace it.
reset_work
give_away "$work"
chmod 555 "$work"
run_as_user "$work"
expect_failure "read-only BBS directory" 5 "File access denied - Authorization" BUSYHOUR.DAT

# Every call of the run that makes, writes, syncs or renames a file, failing
# in turn with an I/O error or a full disk.
if strace_works; then
  reset_work
  trace=$scratch_root/trace
  run_traced "$work" -y -o "$trace" -e trace=openat,write,fdatasync,rename
  # The store is on disk before it is renamed into place; a chart screen,
  # which every run writes again whole, is not flushed and so cannot fail so.
  grep -q '^[0-9]* *fdatasync(.*\.BUSYHOUR\.DAT\.busyhour-' "$trace" || fail "the store is not flushed to disk"
  ! grep -q '^[0-9]* *fdatasync(.*\.HBAR' "$trace" || fail "a chart screen is flushed to disk"
  # It is closed before the rename instead, where a file system that writes
  # back on close (NFS) reports what a flush would have: a disk write error
  # on the file in hand.
  reset_work
  run_traced "$work" -y -o "$trace.close" -e trace=close
  n=$(grep '^[0-9]* *close(' "$trace.close" | grep -n -m1 '\.HBAR\.ASC\.busyhour-' | cut -d: -f1)
  if [ -z "$n" ]; then
    fail "no close of the chart screen before its rename"
  else
    reset_work
    run_traced "$work" -o /dev/null -e trace=close -e inject=close:error=EIO:when="$n"
    expect_failure "EIO on close #$n (HBAR.ASC)" 101 "Access on TXT\\HBAR.ASC caused :" TXT/HBAR.ASC
  fi
  reset_work
  for call in openat write fdatasync rename; do
    n=0
    while read -r line; do
      n=$((n + 1))
      # Only the calls on the files the run replaces, and on the console.
      file=$(sed -n 's/.*[<"]\([^<>"]*\/\)\?\.\([A-Z.]*\)\.busyhour-[0-9-]*\.tmp[>"].*/\2/p' <<<"$line" | head -1)
      case $line in *'write(1<pipe:'*) file=console ;; esac
      [ -n "$file" ] || continue
      if [ -z "$all_calls" ] && [ "$call" = write ] && [ "$file" = console ] && [ $((RANDOM % 4)) -ne 0 ]; then
        continue
      fi
      errno=EIO
      [ $((n % 2)) -eq 0 ] && errno=ENOSPC
      reset_work
      run_traced "$work" -o /dev/null -e trace="$call" -e inject="$call":error="$errno":when="$n"
      case $file in
        console) expect_failure "$errno on console $call #$n" 101 "" "" ;;
        BUSYHOUR.DAT) name=BUSYHOUR.DAT kept=BUSYHOUR.DAT ;;
        HBAR.*) name="TXT\\$file" kept=TXT/$file ;;
        HBARMAIL.*) name=$file kept=TXT/$file ;;
      esac
      [ "$file" = console ] && continue
      # A failed write or sync is a disk write error on the file in hand;
      # a failed create or rename is DOS's own code, reported without it.
      if [ "$call" = write ] || [ "$call" = fdatasync ]; then
        expect_failure "$errno on $call #$n ($file)" 101 "Access on $name caused :" "$kept"
      else
        expect_failure "$errno on $call #$n ($file)" nonzero "" "$kept"
      fi
    done < <(grep "^[0-9]* *$call(" "$trace")
  done
else
  echo "strace cannot trace here: injected call failures skipped"
fi

echo "failures injected: $injected, stores or screens damaged: $damaged, sessions lost or counted twice: $sessions_wrong"
[ $failures -eq 0 ]
