#!/usr/bin/env bash
# The fake clock of the tests: libfaketime, with files of its own for each
# run.
#
#   fake_clock.sh new LIST            prints a value for FAKETIME_SHARED
#   fake_clock.sh run DATE COMMAND... runs COMMAND as "faketime DATE" does
#   fake_clock.sh remove LIST         removes the files of every clock in LIST
#   fake_clock.sh lib                 prints where the system's library is
#
# The library keeps a semaphore and a little shared memory in /dev/shm. Left
# to itself it names them after the process that makes them, with O_EXCL, and
# stops ("sem_open: File exists") when a process of the same id left them
# behind: any run killed or ended with _exit, of any program on the machine,
# leaves such files. Here every run gets a pair named at random instead, made
# by the library itself, renamed, opened to every user (a case may run the program as
# nobody) and noted in LIST, which is what removes them again. The library
# uses a pair named in FAKETIME_SHARED and makes none of its own.
#
# FAKE_CLOCK_LIB is the library preloaded into the program (default: the
# system's); FAKE_CLOCK_LIST the list for "run". With FAKE_CLOCK_GUEST set,
# the library is handed to the program through qemu-user's QEMU_SET_ENV, not
# LD_PRELOAD, so that the emulator and the shells around it do not load it.
set -u

host_lib() {
  local f
  for f in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -f "$f" ] && { echo "$f"; return 0; }
  done
  echo "fake_clock.sh: libfaketime not found (Debian package libfaketime)" >&2
  return 1
}

# new LIST: a fresh pair, noted in LIST; prints "SEM SHM" for FAKETIME_SHARED.
new() {
  local list=$1 lib attempt out pid shared name
  lib=$(host_lib) || return 1
  for attempt in $(seq 20); do
    # FAKETIME_SHARED is only set when the library made both files itself,
    # not when files of this process id were there already. The shell that
    # made them hands them on to a program it becomes, which finds them in
    # FAKETIME_SHARED and so leaves them, as neither removes them at its end.
    # The process id comes first, before the library is loaded.
    out=$(env -u FAKETIME_SHARED sh -c 'echo $$; exec env LD_PRELOAD="$0" FAKETIME=+0 sh -c '\''exec /bin/echo "$FAKETIME_SHARED"'\' "$lib" 2>/dev/null)
    pid=$(sed -n 1p <<<"$out")
    shared=$(sed -n 2p <<<"$out")
    if [ "$shared" != "/faketime_sem_$pid /faketime_shm_$pid" ]; then
      # Files of that process id are stale whoever made them: its process
      # is gone. (The library makes the semaphore before it finds a stale
      # shared memory and stops.)
      rm -f "/dev/shm/sem.faketime_sem_$pid" "/dev/shm/faketime_shm_$pid" 2>/dev/null
      continue
    fi
    name=$(mktemp -u busyhour-clock.XXXXXXXXXX)
    if ln "/dev/shm/sem.faketime_sem_$pid" "/dev/shm/sem.$name" 2>/dev/null &&
      ln "/dev/shm/faketime_shm_$pid" "/dev/shm/$name" 2>/dev/null; then
      rm -f "/dev/shm/sem.faketime_sem_$pid" "/dev/shm/faketime_shm_$pid"
      chmod 666 "/dev/shm/sem.$name" "/dev/shm/$name"
      printf '%s\n%s\n' "/dev/shm/sem.$name" "/dev/shm/$name" >>"$list"
      echo "/$name /$name"
      return 0
    fi
    rm -f "/dev/shm/sem.faketime_sem_$pid" "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.$name"
  done
  echo "fake_clock.sh: could not make the files of a fake clock in /dev/shm" >&2
  return 1
}

remove() {
  local f
  [ -f "$1" ] || return 0
  while read -r f; do
    case $f in /dev/shm/*busyhour-clock.*) rm -f "$f" ;; esac
  done <"$1"
  : >"$1"
}

# run DATE COMMAND...: as the faketime program does, the clock starts at DATE
# (local time) and runs on, and COMMAND runs as a child of this process.
run() {
  local date=$1 offset shared lib
  shift
  offset=$(($(date -d "$date" +%s) - $(date +%s))) || return 1
  shared=$(new "${FAKE_CLOCK_LIST:?FAKE_CLOCK_LIST must name the list of clocks}") || exit 1
  lib=${FAKE_CLOCK_LIB:-$(host_lib)} || exit 1
  export FAKETIME=$(printf '%+d' "$offset") FAKETIME_SHARED=$shared
  if [ -n "${FAKE_CLOCK_GUEST:-}" ]; then
    export QEMU_SET_ENV="LD_PRELOAD=$lib"
  else
    export LD_PRELOAD="$lib${LD_PRELOAD:+:$LD_PRELOAD}"
  fi
  "$@"
}

case ${1:-} in
  new | remove) "$@" ;;
  lib) host_lib ;;
  run) shift; run "$@"; exit ;;
  *) echo "usage: fake_clock.sh new LIST | run DATE COMMAND... | remove LIST | lib" >&2; exit 2 ;;
esac
