#!/usr/bin/env bash
# Checks the systemd units as a source install leaves them: systemd-analyze
# verify finds nothing to say about the timer and the service of a BBS
# directory instance (its ExecStart the installed program, its Documentation
# the installed manual page), the instance is the directory escaped as
# systemd-escape --path escapes it, and the service's hardening leaves a run
# room: every system call of a run lies in its SystemCallFilter, and, for
# root, a run with no more capabilities than its CapabilityBoundingSet keeps
# the owners of another user's files. Exits 77 where systemd-analyze is
# missing or cannot verify a unit here.
#
#   systemd_units.sh SOURCE_DIR BUILD_DIR BBSFILE
set -u
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
bbsfile=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-units.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! command -v systemd-analyze >/dev/null; then
  echo "skip: systemd-analyze is not installed (Debian's package systemd holds it)"
  exit 77
fi
# A unit that cannot fail shows whether verify works here at all (it needs the
# system's own units, such as sysinit.target).
printf '[Unit]\nDescription=probe\n[Service]\nType=oneshot\nExecStart=/bin/true\n' >"$work/probe.service"
if ! said=$(cd "$work" && systemd-analyze verify --man=no "$work/probe.service" 2>&1) || [ -n "$said" ]; then
  echo "skip: systemd-analyze verify cannot run here: $said"
  exit 77
fi

echo "== cmake --install into a scratch prefix"
prefix=$work/prefix
# The build's install manifest is the sysop's record of a real install.
manifest=$build_dir/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
if [ -f "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
units=$prefix/lib/systemd/system
service=$units/busyhour@.service
timer=$units/busyhour@.timer
[ -f "$service" ] && [ -f "$timer" ] || { fail "no units in $units"; exit 1; }

echo "== the instance is the BBS directory"
instance=$(systemd-escape --path /srv/bbs)
[ "$instance" = srv-bbs ] || fail "systemd-escape --path /srv/bbs gives $instance"
grep -q -x "ExecStart=$prefix/bin/busyhour -q -C %f" "$service" || fail "ExecStart does not run $prefix/bin/busyhour in %f"
grep -q -x 'ReadWritePaths=%f' "$service" || fail "the service may not write in %f"
grep -q -x 'Persistent=true' "$timer" || fail "the timer is not Persistent"
calendar=$(sed -n 's/^OnCalendar=//p' "$timer")
next=$(systemd-analyze calendar "$calendar" 2>&1 | sed -n 's/^ *Normalized form: //p')
[ "$next" = '*-*-* 00:05:00' ] || fail "OnCalendar=$calendar is not nightly at 00:05: $next"

echo "== systemd-analyze verify"
# Instances of the templates, among them one whose directory holds a "-".
for unit in "busyhour@$instance.timer" "busyhour@$instance.service" \
    "busyhour@$(systemd-escape --path /srv/my-bbs).service"; do
  said=$(cd "$work" && MANPATH=$prefix/share/man systemd-analyze verify "$units/$unit" 2>&1)
  code=$?
  echo "$unit: exit $code${said:+: $said}"
  [ $code -eq 0 ] && [ -z "$said" ] || fail "systemd-analyze verify $unit"
done

# A BBS with a mailer and both charts, run twice: a new store and charts,
# then their replacement.
bbs=$work/bbs
mkdir -p "$bbs/TXT"
(
  cd "$bbs" || exit 1
  printf 'MAIL\r\nMAILLOG FD.LOG\r\nMAILCHART\r\nTEXTPATH TXT\\\r\n' >BUSYHOUR.CTL
  "$bbsfile" timelog TIMELOG.BBS --start 01-01-92 --minutes 9=30
  printf '%s\r\n' '----------  Thu 05 Mar 92, FrontDoor' '~ 19:05:03  Connect 2400' '$ 19:09:30  End of session' >FD.LOG
)

echo "== the system calls of a run, against SystemCallFilter"
if ! command -v strace >/dev/null; then
  fail "strace is not installed (scripts/setup.sh installs it)"
elif ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace a program here: left out"
else
  allowed=$work/allowed
  : >"$allowed"
  # A group's calls, its groups' included.
  expand() {
    local item
    for item in "$@"; do
      case $item in
        @*) expand $(systemd-analyze syscall-filter "$item" | sed -n 's/^    \([@a-z_0-9-]*\)$/\1/p') ;;
        *) echo "$item" >>"$allowed" ;;
      esac
    done
  }
  expand $(sed -n 's/^SystemCallFilter=//p' "$service")
  [ -s "$allowed" ] || fail "no SystemCallFilter in the service"
  for run in 1 2; do
    strace -f -qq -o "$work/trace.$run" "$prefix/bin/busyhour" -q -C "$bbs" || fail "run $run under strace"
  done
  # The exec strace makes is the service manager's, before the program runs.
  used=$(sed -n 's/^[0-9]* *\([a-z_0-9]*\)(.*/\1/p' "$work"/trace.* | sort -u | grep -v -x execve)
  echo "$used" | tr '\n' ' '; echo
  outside=$(grep -v -x -F -f "$allowed" <<<"$used" | tr '\n' ' ')
  [ -z "$outside" ] || fail "system calls outside SystemCallFilter: $outside"
  [ -n "$used" ] || fail "strace saw no system call"
fi

echo "== as root, within CapabilityBoundingSet and NoNewPrivileges"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  caps=$(sed -n 's/^CapabilityBoundingSet=//p' "$service" | tr 'A-Z' 'a-z' | sed 's/cap_/+/g; s/ /,/g')
  # Another user's directory and files, one of them unreadable to the rest.
  chown -R 4321:8765 "$bbs"
  chmod 750 "$bbs" "$bbs/TXT"
  chmod 600 "$bbs/FD.LOG" "$bbs/BUSYHOUR.DAT"
  chmod 640 "$bbs/TXT/HBAR.ASC"
  setpriv --bounding-set=-all,$caps --inh-caps=-all --no-new-privs \
    "$prefix/bin/busyhour" -q -C "$bbs" || fail "a run within CapabilityBoundingSet=$caps"
  owners=$(stat -c '%n %u:%g %a' "$bbs/BUSYHOUR.DAT" "$bbs/TXT/HBAR.ASC" | sed "s|$bbs/||")
  want=$'BUSYHOUR.DAT 4321:8765 600\nTXT/HBAR.ASC 4321:8765 640'
  [ "$owners" = "$want" ] || fail "the run did not keep owners and modes: $owners"
else
  echo "not root: left out"
fi

[ $status -eq 0 ] && echo "ok install.systemd"
exit $status
