#!/usr/bin/env bash
# Runs one command-line case against the real binary in a scratch directory.
#
# A case is a directory holding:
#   cmd           shell commands run in the scratch directory; $BUSYHOUR is the
#                 program, $BBSFILE the fixture maker, $CASE the case directory
#   bbs/          (optional) files copied into the scratch directory first
#   setup         (optional) shell commands run there before cmd
#   expect/stdout what the run prints (the plain transcript), byte for byte
#   expect/exit   (optional) the exit code of the last command of cmd; 0 if absent
#   expect/stderr (optional) what the run writes on standard error, byte for
#                 byte; without it standard error must stay empty
#   expect/files/ (optional) files that must be in the scratch directory after
#                 the run, byte for byte
#   expect/make   (optional) shell commands run in expect/files' copy to make
#                 binary expected files with $BBSFILE
# Every other file must be left exactly as it was before the run: nothing else
# is created, changed or removed.
#
# cmd finds two commands of the tests first on its PATH: "faketime DATE
# COMMAND..." (the fake clock, with files of its own: tests/fake_clock.sh)
# and "unprivileged COMMAND..." (COMMAND as a user that file permissions
# apply to: nobody when the case runs as root, else the user itself). A case
# that needs the second, run as root where nobody cannot be become, is
# skipped (exit code 77), as is a case with a file needs-root (its first line
# says why) run by any other user.
set -u
here=$(cd "$(dirname "$0")" && pwd)
case_dir=$(cd "$1" && pwd)
name=$(basename "$case_dir")
tmp=${TMPDIR:-/tmp}
if [ -f "$case_dir/needs-root" ] && [ "$(id -u)" -ne 0 ]; then
  echo "skip $name: it needs root: $(head -1 "$case_dir/needs-root")"
  exit 77
fi
if [ "$(id -u)" -eq 0 ] && grep -q -w unprivileged "$case_dir/cmd"; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "skip $name: it runs the program as user nobody, and setpriv or the user nobody is missing"
    exit 77
  fi
  # nobody must reach the scratch directory and the program: both live in
  # directories of their own, whatever the checkout's parents are.
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -w "$tmp" -a -x "$tmp" 2>/dev/null || tmp=/tmp
fi
scratch=$(mktemp -d "$tmp/busyhour-cli.XXXXXX")
want=$(mktemp -d "$tmp/busyhour-want.XXXXXX")
tools=$(mktemp -d "$tmp/busyhour-tools.XXXXXX")
# The user's cache of the case's own, empty at first, beside the scratch
# directory: no case sees another's, and nothing is written elsewhere.
cache=$(mktemp -d "$tmp/busyhour-cache.XXXXXX")
trap 'bash "$here/../fake_clock.sh" remove "$tools/clocks"; chmod -R u+rwX "$scratch" "$want" "$cache" 2>/dev/null; rm -rf "$scratch" "$want" "$tools" "$cache"' EXIT
fail() { echo "FAIL $name: $*"; exit 1; }

# The program, the clock's library and maker of its files (clockfiles, built
# beside bbsfile) and the two commands, where any user reaches them.
chmod 755 "$tools"
cp "$2" "$tools/" || fail "cannot copy $2"
cp "$here/../fake_clock.sh" "$tools/fake_clock.sh"
cp "$(dirname "$3")/clockfiles" "$tools/clockfiles" || fail "no clockfiles beside $3"
lib=${FAKE_CLOCK_LIB:-$(bash "$tools/fake_clock.sh" lib)} || fail "no libfaketime"
cp "$lib" "$tools/libfaketime.so.1"
: >"$tools/clocks"
printf '#!/bin/sh\nexec bash "%s/fake_clock.sh" run "$@"\n' "$tools" >"$tools/faketime"
cat >"$tools/unprivileged" <<'EOF'
#!/bin/sh
[ "$(id -u)" -eq 0 ] || exec "$@"
exec setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"
EOF
chmod 755 "$tools"/*
chmod 666 "$tools/clocks"
export BUSYHOUR=$tools/$(basename "$2") BBSFILE=$3 CASE=$case_dir
export XDG_CACHE_HOME=$cache
export PATH=$tools:$PATH FAKE_CLOCK_LIB=$tools/libfaketime.so.1 FAKE_CLOCK_LIST=$tools/clocks CLOCKFILES=$tools/clockfiles

[ -d "$case_dir/bbs" ] && cp -a "$case_dir/bbs/." "$scratch/"
if [ -f "$case_dir/setup" ]; then
  (cd "$scratch" && bash -e "$case_dir/setup") || fail "setup failed"
fi
snapshot() { (cd "$scratch" && find . \( -type f -o -type l -o -type p \) -printf '%p\n' | sort | while read -r f; do
  printf '%s %s\n' "$f" "$( [ -f "$f" ] && [ -r "$f" ] && sha1sum <"$f" | cut -c1-40)"; done); }
before=$(snapshot)

(cd "$scratch" && bash "$case_dir/cmd") >"$want/.stdout" 2>"$want/.stderr" </dev/null
code=$?

expected_code=0
[ -f "$case_dir/expect/exit" ] && expected_code=$(cat "$case_dir/expect/exit")
status=0
if [ "$code" != "$expected_code" ]; then
  echo "exit code $code, expected $expected_code"
  status=1
fi
if ! cmp -s "$want/.stdout" "$case_dir/expect/stdout"; then
  echo "--- output differs (expected, then actual):"
  diff <(cat -A "$case_dir/expect/stdout") <(cat -A "$want/.stdout")
  status=1
fi
if [ -f "$case_dir/expect/stderr" ]; then
  if ! cmp -s "$want/.stderr" "$case_dir/expect/stderr"; then
    echo "--- standard error differs (expected, then actual):"
    diff <(cat -A "$case_dir/expect/stderr") <(cat -A "$want/.stderr")
    status=1
  fi
elif [ -s "$want/.stderr" ]; then
  echo "--- unexpected standard error:"
  cat "$want/.stderr"
  status=1
fi

mkdir -p "$want/files"
[ -d "$case_dir/expect/files" ] && cp -a "$case_dir/expect/files/." "$want/files/"
if [ -f "$case_dir/expect/make" ]; then
  (cd "$want/files" && bash -e "$case_dir/expect/make") || fail "expect/make failed"
fi
expected_names=$(cd "$want/files" && find . -type f | sort)
for f in $expected_names; do
  if [ ! -f "$scratch/$f" ]; then
    echo "missing file: $f"
    status=1
  elif ! cmp -s "$scratch/$f" "$want/files/$f"; then
    echo "--- file $f differs (expected, then actual):"
    diff <(od -An -c "$want/files/$f") <(od -An -c "$scratch/$f") | head -40
    status=1
  fi
done
after=$(snapshot)
unexpected=$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | grep '^[<>]' | while read -r mark name sum; do
  printf '%s\n' "$expected_names" | grep -q -x -F "$name" || echo "$mark $name"; done)
if [ -n "$unexpected" ]; then
  echo "--- files created, changed or removed that the case does not expect (< before, > after):"
  echo "$unexpected"
  status=1
fi
[ $status -eq 0 ] || fail "see above"
echo "ok $name"
