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
set -u
case_dir=$(cd "$1" && pwd)
export BUSYHOUR=$2 BBSFILE=$3 CASE=$case_dir
scratch=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-cli.XXXXXX")
want=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-want.XXXXXX")
trap 'chmod -R u+rwX "$scratch" "$want" 2>/dev/null; rm -rf "$scratch" "$want"' EXIT
fail() { echo "FAIL $(basename "$case_dir"): $*"; exit 1; }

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
echo "ok $(basename "$case_dir")"
