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
# leaves such files. Here every run gets a pair with a random name of its own
# instead (made by $CLOCKFILES, tools/clockfiles.cc), noted in LIST, which is
# what removes them again. Given a pair in FAKETIME_SHARED, the library makes
# none of its own.
#
# FAKE_CLOCK_LIB is the library preloaded into the program (default: the
# system's); FAKE_CLOCK_LIST the list for "run". With FAKE_CLOCK_GUEST set,
# the library is handed to the program through qemu-user's QEMU_SET_ENV, not
# LD_PRELOAD, so that the emulator and the shells around it do not load it.
set -u

# host_lib: the system's library for this machine's own programs (with
# multiarch, libraries of other processors may sit beside it).
host_lib() {
  local f machine
  machine=$(od -An -tx1 -j18 -N2 /bin/sh)
  for f in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -f "$f" ] && [ "$(od -An -tx1 -j18 -N2 "$f")" = "$machine" ] && { echo "$f"; return 0; }
  done
  echo "fake_clock.sh: libfaketime not found (Debian package libfaketime)" >&2
  return 1
}

# new LIST: a fresh pair, noted in LIST; prints "SEM SHM" for FAKETIME_SHARED.
new() {
  local shared name
  # A sanitizer build's maker would end in LeakSanitizer's refusal to run
  # under ptrace when a case traces the program with strace -f.
  shared=$(ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    "${CLOCKFILES:?CLOCKFILES must name the maker of the clock files}") || return 1
  name=${shared%% *}
  printf '%s\n%s\n' "/dev/shm/sem.${name#/}" "/dev/shm/${name#/}" >>"$1"
  echo "$shared"
}

remove() {
  local f
  [ -f "$1" ] || return 0
  while read -r f; do
    case $f in /dev/shm/*busyhour-clock.*) rm -f "$f" ;; esac
  done <"$1"
  : >"$1"
}

# run DATE COMMAND...: as with the faketime program, the clock starts at DATE
# (local time) and runs on, and COMMAND runs as a child of this process. The
# clock starts when the program does (faketime's "@" form), not when this
# script reads the real one: a case may hang on the second the program
# starts in, and a program under an emulator starts slowly.
run() {
  local date=$1 start shared lib
  shift
  start=$(date -d "$date" '+%Y-%m-%d %H:%M:%S') || return 1
  shared=$(new "${FAKE_CLOCK_LIST:?FAKE_CLOCK_LIST must name the list of clocks}") || exit 1
  lib=${FAKE_CLOCK_LIB:-$(host_lib)} || exit 1
  export FAKETIME="@$start" FAKETIME_SHARED=$shared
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
