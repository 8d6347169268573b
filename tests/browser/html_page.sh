#!/usr/bin/env bash
# The charts' web pages in a real browser: busyhour writes HBAR.HTM and
# HBARMAIL.HTM for a stacked chart in colours of the control file's choosing
# (callers light red, the mailer green in full blocks, the scale cyan on
# blue), Debian's chromium renders each headless to a picture, and every full
# block, blank and letter of the ANSI screen must stand in its colour there
# (chart_pixels.py).
#
# Needs BUSYHOUR and BBSFILE; PICTURES names a directory to keep the pictures
# in for a look. Exit 77 (skipped) only where chromium is missing and cannot
# be installed, or cannot start its sandbox for a user other than root.
set -u
: "${BUSYHOUR:?BUSYHOUR must name the program}"
: "${BBSFILE:?BBSFILE must name the fixture maker}"
here=$(cd "$(dirname "$0")" && pwd)

browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
  if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    bash "$here/../../scripts/setup.sh" >/dev/null 2>&1 || true
  fi
  browser=$(command -v chromium || true)
fi
if [ -z "$browser" ] || ! command -v python3 >/dev/null; then
  echo "SKIPPED: chromium or python3 is not installed and cannot be installed here (Debian packages chromium, python3: scripts/setup.sh)"
  exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-browser.XXXXXX")
browser_pid=
cleanup() {
  if [ -n "$browser_pid" ]; then
    kill "$browser_pid" 2>/dev/null
    wait "$browser_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Callers over 50 days, the mailer over 20, counted back from today: the
# stacked chart of the command-line case stats-mailer-stacked.
mkdir -p "$dir/bbs/TXT" "$dir/bbs/WWW"
cd "$dir/bbs" || fail "no scratch directory"
"$BBSFILE" config-bbs CONFIG.BBS --textpath 'TXT\' --name 'Browser <&> Board' || fail "bbsfile"
"$BBSFILE" timelog TIMELOG.BBS --start "$(date -d '50 days ago' +%m-%d-%y)" \
  --minutes 9=960,10=960,11=960,20=300 || fail "bbsfile"
"$BBSFILE" store BUSYHOUR.DAT --first "$(date -d '20 days ago' +%m-%d-%y)" --minutes 3=240,10=120,20=72 || fail "bbsfile"
esc=$'\x1b'
printf '%s\r\n' MAIL MAILCHART IBM-ANSI $'IBM-CHARMHI \xdb' $'IBM-CHARMAHI \xdb' "NORM $esc[0;36;44m" \
  "CALLER $esc[1;31m" "MAILER $esc[0;32m" "HTMLPATH WWW" >BUSYHOUR.CTL
"$BUSYHOUR" >"$dir/run.log" 2>&1 || { cat "$dir/run.log"; fail "busyhour failed"; }

for page in HBAR HBARMAIL; do
  [ -f "WWW/$page.HTM" ] || fail "no WWW/$page.HTM"
  profile=$(mktemp -d "$dir/profile.XXXXXX")
  flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --user-data-dir="$profile" --force-device-scale-factor=1
    --force-color-profile=srgb --hide-scrollbars --window-size=900,600 --screenshot="$dir/$page.png")
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache \
    "$browser" "${flags[@]}" "file://$dir/bbs/WWW/$page.HTM" >"$dir/browser.log" 2>&1 </dev/null &
  browser_pid=$!
  for _ in $(seq 1 1200); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$browser_pid" 2>/dev/null && fail "chromium did not finish its picture of $page.HTM in 120 s"
  wait "$browser_pid"
  browser_pid=
  if [ ! -s "$dir/$page.png" ]; then
    if grep -q "No usable sandbox" "$dir/browser.log"; then
      echo "SKIPPED: chromium cannot start its sandbox here for user $(id -un) (as root it runs without)"
      exit 77
    fi
    cat "$dir/browser.log"
    fail "chromium made no picture of $page.HTM"
  fi
  [ -n "${PICTURES:-}" ] && cp "$dir/$page.png" "$PICTURES/"
  summary=$(python3 "$here/chart_pixels.py" "$dir/$page.png" "TXT/$page.ANS") || { echo "$summary"; fail "$page.HTM"; }
  echo "$summary"
  # The colours the control file set were all met: the mailer's full blocks
  # in green, the scale's blanks on blue; on the system chart the callers'
  # blocks in light red.
  wanted=("'█' 2" "' ' 1" "'a' 3" "'a' 14")
  [ "$page" = HBAR ] && wanted+=("'█' 12")
  for w in "${wanted[@]}"; do
    grep -q -F "$w:" <<<"$summary" || fail "$page.HTM: no cell of $w checked"
  done
done
echo "ok: both pages show the ANSI screens' colours"
