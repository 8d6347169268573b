#!/usr/bin/env bash
# busyhour against the log of the real binkd: two nodes on 127.0.0.1, each on
# a port of its own, poll each other a few times, with and without a file to
# send, all writing one log. busyhour must count one busy period per poll (the
# outgoing and the incoming session of a poll overlap), each clock minute the
# polls were busy in once, and leave the resume point at the last end line; a
# second run adds nothing.
#
# Needs BUSYHOUR and BBSFILE. Exit 77 (skipped) only where binkd is missing and
# cannot be installed.
set -u
: "${BUSYHOUR:?BUSYHOUR must name the program}"
: "${BBSFILE:?BBSFILE must name the fixture maker}"
here=$(cd "$(dirname "$0")" && pwd)

binkd=$(command -v binkd || true)
[ -z "$binkd" ] && [ -x /usr/sbin/binkd ] && binkd=/usr/sbin/binkd
if [ -z "$binkd" ]; then
  if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    bash "$here/../../scripts/setup.sh" >/dev/null 2>&1 || true
  fi
  binkd=$(command -v binkd || true)
  [ -z "$binkd" ] && [ -x /usr/sbin/binkd ] && binkd=/usr/sbin/binkd
fi
if [ -z "$binkd" ]; then
  echo "SKIPPED: binkd is not installed and cannot be installed here (Debian package binkd, scripts/setup.sh)"
  exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-binkd.XXXXXX")
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- binkd.log:"
  cat "$dir/binkd.log" 2>/dev/null
  exit 1
}

# A port nobody listens on.
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# node_config NAME ADDRESS PORT [LINE]: the configuration of one node.
node_config() {
  mkdir -p "$dir/$1/out" "$dir/$1/in" "$dir/$1/tmp"
  cat >"$dir/$1/binkd.cfg" <<CFG
log $dir/binkd.log
loglevel 4
conlog 0
domain fidonet $dir/$1/out 2
address $2@fidonet
sysname "Node $1"
sysop "Sysop $1"
location "Test"
nodeinfo 115200,TCP,BINKP
bindaddr 127.0.0.1
iport $3
inbound $dir/$1/in
inbound-nonsecure $dir/$1/in
temp-inbound $dir/$1/tmp
pid-file $dir/$1/binkd.pid
${4:-}
CFG
}

# Node B answers; node A calls it. A port taken between the test and binkd's
# bind is tried again with another.
for attempt in 1 2 3 4 5; do
  port_a=$(free_port) && port_b=$(free_port) || fail "no free port"
  [ "$port_a" = "$port_b" ] && continue
  node_config a 2:1/1 "$port_a" "node 2:1/2@fidonet 127.0.0.1:$port_b -"
  node_config b 2:1/2 "$port_b"
  "$binkd" -s "$dir/b/binkd.cfg" >"$dir/b/stdout" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 50); do
    grep -q "listen on .*:$port_b" "$dir/binkd.log" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "listen on .*:$port_b" "$dir/binkd.log" 2>/dev/null && break
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
  rm -f "$dir/binkd.log"
done
[ -n "$server_pid" ] || fail "binkd did not listen on 127.0.0.1"

# Five polls, the second with a file to send. Two seconds apart, so that
# each poll is a busy period of its own, and several share a clock minute.
polls=5
echo "a file for node b" >"$dir/a/file.txt"
for n in $(seq 1 $polls); do
  [ "$n" = 2 ] && echo "$dir/a/file.txt" >"$dir/a/out/00010002.flo"
  timeout 60 "$binkd" -p -P 2:1/2@fidonet "$dir/a/binkd.cfg" >>"$dir/a/stdout" 2>&1 || fail "poll $n failed"
  sleep 2
done
kill "$server_pid"
wait "$server_pid" 2>/dev/null
server_pid=
[ -f "$dir/b/in/file.txt" ] || fail "the file did not arrive"
sessions=$(grep -c '] done (' "$dir/binkd.log")
[ "$sessions" = $((2 * polls)) ] || fail "binkd logged $sessions session ends, not $((2 * polls))"

# The BBS beside the two nodes, reading their log.
bbs=$dir/bbs
mkdir -p "$bbs/TXT"
cd "$bbs" || exit 1
printf 'DEBUG\r\nMAIL\r\nMAILSYSTEM BINKD\r\nMAILLOG ../binkd.log\r\nTEXTPATH TXT\\\r\n' >BUSYHOUR.CTL
"$BBSFILE" timelog TIMELOG.BBS --start 01-01-26
"$BUSYHOUR" >"$dir/run1" 2>&1 || fail "busyhour ended with $?: $(cat "$dir/run1")"

periods=$(grep -c '^Date: ' "$dir/run1")
[ "$periods" = "$polls" ] || fail "busyhour counted $periods busy periods, not $polls"

# Each poll lasts a second or two: the minutes are the clock minutes its
# session lines fall in, each counted once however many polls share it,
# in the hour it lies in.
declare -a want=()
for h in $(seq 0 23); do want[$h]=0; done
while read -r hour; do
  want[$((10#$hour))]=$((want[$((10#$hour))] + 1))
done < <(grep -E '] (incoming session with|outgoing session with|done \()' "$dir/binkd.log" |
  awk '{ print substr($4, 1, 5) }' | sort -u | cut -c1-2)
read -r -a got < <(od -An -v -t u2 -j 17 -N 48 BUSYHOUR.DAT | tr -s ' \n' ' ')
for h in $(seq 0 23); do
  [ "${got[$h]}" = "${want[$h]}" ] || fail "hour $h: ${got[$h]} minutes, the log's lines give ${want[$h]}"
done

# The resume point is the last end line: its date with this year, its time.
last=$(grep '] done (' "$dir/binkd.log" | tail -1)
months=(Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
day=$(echo "$last" | awk '{ print $2 }')
name=$(echo "$last" | awk '{ print $3 }')
time=$(echo "$last" | awk '{ print $4 }')
for m in $(seq 0 11); do [ "${months[$m]}" = "$name" ] && month=$((m + 1)); done
want_date=$(( $(date +%y | sed 's/^0//') * 10000 + month * 100 + 10#$day ))
want_time=$(( 10#${time:0:2} * 10000 + 10#${time:3:2} * 100 + 10#${time:6:2} ))
read -r got_date got_time < <(od -An -v -t d4 -j 9 -N 8 BUSYHOUR.DAT)
[ "$got_date" = "$want_date" ] && [ "$got_time" = "$want_time" ] ||
  fail "resume point $got_date / $got_time, the last end line is $want_date / $want_time"

# A second run over the same log counts nothing more.
cp BUSYHOUR.DAT "$dir/store1"
"$BUSYHOUR" >"$dir/run2" 2>&1 || fail "second run ended with $?"
cmp -s BUSYHOUR.DAT "$dir/store1" || fail "the second run changed the store"
echo "binkd: $polls polls, $sessions sessions, $periods busy periods counted"
exit 0
