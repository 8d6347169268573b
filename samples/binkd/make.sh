#!/usr/bin/env bash
# Lays out the sample QuickBBS system with binkd, today's FidoNet mailer over
# the Internet, in the current directory: the BBS's configuration, its time
# log, a control file and binkd's log of the last three days, as binkd
# writes it (LF line ends; loglevel 4, which is 2 or more as busyhour needs):
# polls of the system's uplink, sessions that overlap, a restart.
set -euo pipefail
bbsfile=$1
mkdir -p TXT
"$bbsfile" config-bbs CONFIG.BBS --textpath "TXT/" --name "The Busy Hour binkd Sample BBS"
"$bbsfile" timelog TIMELOG.BBS --start "$(date -d '-30 days' +%m-%d-%y)" \
  --minutes 0=300,1=200,2=90,3=40,4=20,5=20,6=45,7=120,8=240,9=300,10=330,11=360,12=420,13=390,14=360,15=420,16=540,17=720,18=900,19=1080,20=1200,21=1140,22=960,23=600
printf '%s\r\n' \
  '; The sample QuickBBS system with binkd beside it.' \
  'MAIL' \
  'MAILCHART' \
  'MAILSYSTEM BINKD' \
  'MAILLOG binkd.log' \
  'TEXTPATH TXT/' > BUSYHOUR.CTL
day() { LC_ALL=C date -d "-$1 days" '+%d %b'; }
{
  for ago in 3 2 1; do
    d=$(day "$ago")
    p=$((21000 + ago * 100))
    printf '\n  %s 00:00:05 [%d] BEGIN, binkd/1.1a-115/Linux -C /etc/binkd/binkd.cfg\n' "$d" "$p"
    printf '  %s 00:00:05 [%d] servmgr started\n' "$d" "$p"
    # The nightly mail hour: the uplink calls in while our poll is on.
    printf '+ %s 02:58:00 [%d] call to 2:5020/1042@fidonet\n' "$d" $((p + 1))
    printf '+ %s 02:58:01 [%d] outgoing session with 198.51.100.4:24554\n' "$d" $((p + 1))
    printf '+ %s 02:58:02 [%d] addr: 2:5020/1042@fidonet\n' "$d" $((p + 1))
    printf -- '- %s 03:01:10 [%d] incoming from 198.51.100.4 (40712)\n' "$d" "$p"
    printf '+ %s 03:01:10 [%d] incoming session with 198.51.100.4\n' "$d" $((p + 2))
    printf '+ %s 03:04:00 [%d] rcvd: 00040130.pkt (20480, 121.90 CPS, 2:5020/1042@fidonet)\n' "$d" $((p + 1))
    printf '+ %s 03:12:40 [%d] done (to 2:5020/1042@fidonet, OK, S/R: 1/3 (1843/61440 bytes))\n' "$d" $((p + 1))
    printf '+ %s 03:14:30 [%d] done (from 2:5020/1042@fidonet, OK, S/R: 0/1 (0/20480 bytes))\n' "$d" $((p + 2))
    # Points polling for their mail in the evening.
    printf -- '- %s 20:15:00 [%d] incoming from 203.0.113.9 (51022)\n' "$d" "$p"
    printf '+ %s 20:15:00 [%d] incoming session with 203.0.113.9\n' "$d" $((p + 3))
    printf '+ %s 20:15:01 [%d] addr: 2:5020/999.1@fidonet\n' "$d" $((p + 3))
    printf '+ %s 20:19:30 [%d] done (from 2:5020/999.1@fidonet, OK, S/R: 2/0 (4096/0 bytes))\n' "$d" $((p + 3))
    printf -- '- %s 21:40:00 [%d] incoming from 203.0.113.10 (51100)\n' "$d" "$p"
    printf '+ %s 21:40:00 [%d] incoming session with 203.0.113.10\n' "$d" $((p + 4))
    printf '? %s 21:40:30 [%d] recv: connection closed by foreign host\n' "$d" $((p + 4))
    printf '+ %s 21:40:30 [%d] done (from 2:5020/999.2@fidonet, failed, S/R: 0/0 (0/0 bytes))\n' "$d" $((p + 4))
  done
} > binkd.log
