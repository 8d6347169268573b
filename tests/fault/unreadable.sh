#!/usr/bin/env bash
# Inputs that cannot be read as files: no read permission, a directory, a
# FIFO or a device where a file is expected. Each run ends within the time
# limit with the report or the behaviour the program gives for such a name,
# and leaves the stores whole.
#
#   BUSYHOUR=... BBSFILE=... bash tests/fault/unreadable.sh
source "$(dirname "$0")/common.sh"
needs_user

prepare_old_and_new quickbbs 30 3
cases=0

# check WHAT CODE LINE...: the run ended with CODE and its output holds each
# LINE; the store is the old one or the new one.
check() {
  local what=$1 want=$2 line bad
  shift 2
  cases=$((cases + 1))
  [ "$code" = "$want" ] || fail "$what: exit code $code, expected $want: $(grep -v '^$' "$work/.out" | tail -3)"
  for line in "$@"; do
    has_line "$work" "$line" || fail "$what: no line '$line'"
  done
  [ -n "${replaced_store:-}" ] && return
  # (Made readable first: a user other than root cannot read a file of mode
  # 000 even to check it.)
  chmod -R u+rwX "$work" 2>/dev/null
  bad=$(damaged_files "$work" "$old" "$new" | grep -x BUSYHOUR.DAT)
  [ -z "$bad" ] || fail "$what: the store is damaged"
}

# replace NAME KIND: NAME in $work becomes something that is no plain file.
replace() {
  rm -rf "${work:?}/$1"
  case $2 in
    unreadable) cp "$old_dir/$1" "$work/$1" && chmod 000 "$work/$1" ;;
    directory) mkdir "$work/$1" ;;
    fifo) mkfifo "$work/$1" ;;
    device) ln -s /dev/zero "$work/$1" ;;
    dangling) ln -s "$work/nowhere" "$work/$1" ;;
  esac
}

denied="File access denied - Authorization"
missing_log="FrontDoor-Logfile not found: FD.LOG"
missing_timelog="ERROR---> QuickBBS \`TIMELOG.BBS\` file not found in current path !"
no_config="No QuickBBS Configuration file found."

for kind in unreadable directory fifo device dangling; do
  # The mailer log: one that cannot be opened ends the run with DOS's code;
  # a name that is no file is no log.
  reset_work; replace FD.LOG $kind; give_away "$work"; run_as_user "$work"
  if [ $kind = unreadable ]; then check "$kind log" 5 "$denied"; else check "$kind log" 0 "$missing_log" "Finished."; fi

  reset_work; replace TIMELOG.BBS $kind; give_away "$work"; run_as_user "$work"
  if [ $kind = unreadable ]; then check "$kind TIMELOG.BBS" 5 "$denied"; else check "$kind TIMELOG.BBS" 1 "$missing_timelog"; fi

  reset_work; replace CONFIG.BBS $kind; give_away "$work"; run_as_user "$work"
  if [ $kind = unreadable ]; then check "$kind CONFIG.BBS" 5 "$denied"; else check "$kind CONFIG.BBS" 0 "$no_config" "Done."; fi

  # Without its control file the run has no mailer and no mailer chart.
  reset_work; replace BUSYHOUR.CTL $kind; give_away "$work"; run_as_user "$work"
  if [ $kind = unreadable ]; then check "$kind BUSYHOUR.CTL" 5 "$denied"; else check "$kind BUSYHOUR.CTL" 0 "Finished."; fi

  # The store: one that cannot be opened ends the run naming it; a name that
  # is no file is no store, and the new one cannot be made in its place.
  # (A FIFO without a reader cannot be opened for writing: DOS's "unknown
  # unit".)
  reset_work; replace BUSYHOUR.DAT $kind; give_away "$work"; run_as_user "$work"
  created="BUSYHOUR - Datafile not found, creating new one."
  replaced_store=yes
  case $kind in
    unreadable) replaced_store=; check "$kind store" 103 "Access on BUSYHOUR.DAT caused :" ;;
    directory|device) check "$kind store" 5 "$created" "$denied" ;;
    fifo) check "$kind store" 20 "$created" "Unknown unit - Application program error" ;;
    dangling) check "$kind store" 0 "$created" "Finished." ;;
  esac
  replaced_store=
done

echo "unreadable inputs: $cases cases"
[ $failures -eq 0 ]
