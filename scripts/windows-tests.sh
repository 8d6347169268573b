#!/usr/bin/env bash
# Builds busyhour.exe with Debian's mingw-w64 and runs the command-line cases
# of tests/cli against it under wine: the same cases, the same expected
# screens and files as on Linux. Installs what it needs when it is missing.
#
#   bash scripts/windows-tests.sh [CASE_NAME...]     (default: every case)
#
# The fixtures are still made by the Linux build's bbsfile: they are the
# input, and the program under test is the .exe. It says nothing but the
# result unless something fails: then the output of the step that failed
# (the set-up's, the builds', wine's or the case's) follows.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mkdir -p build-windows
logs=build-windows/logs
mkdir -p "$logs"

# quietly LOG COMMAND...: COMMAND with its output in $logs/LOG, shown only
# when it fails.
quietly() {
  local log=$logs/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; echo "windows-tests.sh: '$*' failed (its output above, in $log)"; exit 1; }
}

quietly setup.log bash scripts/setup.sh g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64
quietly build-linux.log sh -c 'cmake -S . -B build -G Ninja && ninja -C build bbsfile clockfiles'
if [ -f build-windows/CMakeCache.txt ]; then
  quietly build-windows.log sh -c 'cmake -S . -B build-windows && ninja -C build-windows busyhour windows_docs'
else
  quietly build-windows.log sh -c 'cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo && ninja -C build-windows busyhour windows_docs'
fi

# Wine prefixes of the build's own, one per user, made once; their servers
# are kept running for the length of the cases so that each run starts at
# once. Cases that give up root's rights (setpriv to nobody, so that file
# permissions apply) run wine as that user, in that user's prefix. HOME is the
# prefix as well, so that nothing wine keeps per user lands outside the build.
export WINEDEBUG=-all WINEARCH=win64
prefixes="$root/build-windows"
users=("$(id -un)")
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then users+=(nobody); fi
# What nobody runs, and nobody's prefix when nobody cannot reach the build
# (a checkout in a 0700 directory), live in directories of this run's own
# that nobody reaches; that prefix is made anew each time.
run_dir=$(mktemp -d /tmp/busyhour-wine.XXXXXX)
chmod 755 "$run_dir"
prefix_dir() {
  if [ "$1" != "$(id -un)" ] && ! setpriv --reuid="$1" --regid="$(id -gn "$1")" --clear-groups \
      test -x "$prefixes" 2>/dev/null; then
    echo "$run_dir"
  else
    echo "$prefixes"
  fi
}
as_user() {
  local user=$1 dir
  shift
  dir=$(prefix_dir "$user")
  if [ "$user" = "$(id -un)" ]; then
    env HOME="$dir/wine-$user" WINEPREFIX="$dir/wine-$user" "$@"
  else
    # (in a directory that user reaches: wine says so when it cannot enter
    # the one it starts in)
    (cd "$run_dir" && setpriv --reuid="$user" --regid="$(id -gn "$user")" --clear-groups \
      env HOME="$dir/wine-$user" WINEPREFIX="$dir/wine-$user" "$@")
  fi
}
stop_servers() {
  for user in "${users[@]}"; do as_user "$user" wineserver --kill 2>/dev/null; done
  rm -rf "$run_dir"
}
trap stop_servers EXIT
cp build-windows/busyhour.exe "$run_dir/"
chmod 644 "$run_dir/busyhour.exe"
for user in "${users[@]}"; do
  prefix="$(prefix_dir "$user")/wine-$user"
  # A server still running keeps the lifetime it was started with, and
  # "wineserver --persistent" does not change it: one left by an interrupted
  # run, or by wineboot (which exits a few seconds after its last program), is
  # ended first, or the cases would each start a session of their own.
  as_user "$user" wineserver --kill 2>/dev/null
  as_user "$user" wineserver --wait 2>/dev/null
  if [ ! -f "$prefix/.made" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    chown "$user" "$prefix"
    # Only 64-bit programs run here: the 32-bit half of the prefix, which
    # needs wine32, fails to install, and says so in the log; Mono and Gecko
    # are not wanted, nor menu entries.
    if ! as_user "$user" env WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d" \
        wineboot --init >"$prefix.log" 2>&1 \
        || ! as_user "$user" wineserver --wait || [ ! -f "$prefix/system.reg" ]; then
      cat "$prefix.log"
      echo "wine could not make the prefix of $user (its output above, in $prefix.log)"
      exit 1
    fi
    touch "$prefix/.made"
  fi
  # wineboot brings a prefix up to date whenever the time stamp of wine.inf
  # differs from the one it noted, and under faketime every time stamp it
  # reads is shifted; it would then redo the prefix in the middle of a case,
  # and tell standard error so. The prefix is made once and never redone.
  echo disable >"$prefix/.update-timestamp"
  chown "$user" "$prefix/.update-timestamp"
  as_user "$user" wineserver --persistent >"$prefix.services" 2>&1
  # The prefix's own services start with the first program; they are started
  # here, so that none inherits the fixed date of a case run under faketime,
  # nor a case's standard error. They keep the file they inherit open: it is
  # a file, not a pipe that would never see its end.
  as_user "$user" wine "$run_dir/busyhour.exe" --version >/dev/null 2>>"$prefix.services"
  if [ -s "$prefix.services" ]; then
    echo "wine, as $user, had something to say before any case:"
    cat "$prefix.services"
    exit 1
  fi
done

# The cases run "$BUSYHOUR"; this runs the .exe in its place, in the prefix
# of whoever runs it.
runner="$run_dir/busyhour-wine"
cat >"$runner" <<WRAPPER
#!/bin/sh
user=\$(id -un)
dir=$prefixes
[ "\$user" = "$(id -un)" ] || dir=$(prefix_dir nobody)
export WINEPREFIX="\$dir/wine-\$user" HOME="\$dir/wine-\$user" WINEDEBUG=-all,err+virtual
exec wine "$run_dir/busyhour.exe" "\$@"
WRAPPER
chmod +x "$runner"

passed=()
failed=()
skipped=()
# Now and then wine cannot lay out a new process's memory and ends it before
# the program has run at all, with this line on standard error (err+virtual
# above lets it through; that channel is silent otherwise): the case is
# then run again, as it would fail for wine's sake alone.
RETRY_ON="wine: failed to map the shared user data"
# A case that holds what only a system without drive letters does is marked
# posix-only.
source tests/cli/foreign_cases.sh
run_foreign_cases "$runner" "$logs" posix-only "$@"

# The zip a Windows user gets: the program, the manual as a text file without
# what holds only on Linux, a README of its own, the example control file and
# the licence, every text with Windows line ends.
rm -f build-windows/busyhour-*.zip
quietly zip.log sh -c 'cd build-windows && cpack -G ZIP'
zip=$(ls build-windows/busyhour-*.zip)
listing=$(cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | grep -v '/$' | sort | tr '\n' ' ')
if [ "$listing" != "BUSYHOUR.CTL.example LICENSE.txt README-Windows.txt busyhour.exe busyhour.txt " ]; then
  failed+=("zip"); echo "the zip holds: $listing"
else
  unpacked=$logs/zip
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  (cd "$unpacked" && cmake -E tar xf "$root/$zip")
  unpacked=$(echo "$unpacked"/busyhour-*)
  zip_faults=0
  zip_fault() { zip_faults=$((zip_faults + 1)); echo "the zip's $1"; }
  for text in BUSYHOUR.CTL.example LICENSE.txt README-Windows.txt busyhour.txt; do
    LC_ALL=C grep -q -v $'\r$' "$unpacked/$text" && zip_fault "$text has a line without CR LF"
  done
  manual=$(cat "$unpacked/busyhour.txt")
  if ! grep -q $'^EXIT STATUS\r$' <<<"$manual" || grep -q '^\.[A-Z][A-Z] ' <<<"$manual" ||
      LC_ALL=C grep -q -P '[^\x0d\x20-\x7e]' <<<"$manual"; then
    zip_fault "busyhour.txt is not the manual as plain text"
  fi
  linux_only=$(grep -o -i -E 'cron|systemd|systemctl|/usr/|@BUSYHOUR|man page' <<<"$manual" | sort -u | tr '\n' ' ')
  [ -z "$linux_only" ] || zip_fault "busyhour.txt holds what only Linux has: $linux_only"
  grep -q 'schtasks /Create' <<<"$manual" || zip_fault "busyhour.txt has no schtasks example"
  # The example is the Linux one, line for line, its lines ended by CR LF.
  cmp -s "$unpacked/BUSYHOUR.CTL.example" <(LC_ALL=C sed 's/$/\r/' share/BUSYHOUR.CTL.example) ||
    zip_fault "BUSYHOUR.CTL.example is not share/BUSYHOUR.CTL.example with CR LF line ends"
  readme=$(cat "$unpacked/README-Windows.txt")
  for needed in 'schtasks /Create /TN busyhour /SC DAILY' 'busyhour --show' 'busyhour --preview' HTMLPATH; do
    grep -q -F -e "$needed" <<<"$readme" || zip_fault "README-Windows.txt does not say: $needed"
  done
  rm -rf "$logs/zip"
  [ $zip_faults -eq 0 ] || failed+=("zip")
fi
echo "Under wine: ${#passed[@]} of $((total - ${#skipped[@]})) cases byte-identical; ${#skipped[@]} skipped (why: $logs/skipped)."
[ -f "$logs/retried" ] && echo "Run again as wine could not start the program: $(grep -c '^== ' "$logs/retried") (the runs given up: $logs/retried)."
echo "wine: ${#passed[@]} passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
[ ${#failed[@]} -eq 0 ] || { printf 'failed: %s\n' "${failed[@]}"; exit 1; }
