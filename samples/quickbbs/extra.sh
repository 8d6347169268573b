#!/usr/bin/env bash
# The time log and the mailer log of the sample: 30 days of callers, busiest
# in the evening, and a FrontDoor log of the last three days.
set -euo pipefail
bbsfile=$1
"$bbsfile" timelog TIMELOG.BBS --start "$(date -d '-30 days' +%m-%d-%y)" \
  --minutes 0=420,1=260,2=120,3=60,4=30,5=20,6=45,7=120,8=240,9=300,10=330,11=360,12=420,13=390,14=360,15=420,16=540,17=720,18=900,19=1080,20=1200,21=1140,22=960,23=660
{
  for ago in 3 2 1; do
    printf -- '----------  %s, FrontDoor 2.02\r\n' "$(LC_ALL=C date -d "-$ago days" '+%a %d %b %y')"
    printf '  02:10:00  Begin, FrontDoor 2.02\r\n'
    printf '~ 02:30:10  Connect 2400\r\n'
    printf '* 02:41:50  End of session\r\n'
    printf '+ 02:41:51  Mail event\r\n'
    printf '~ 04:05:00  Connect 9600\r\n'
    printf '$ 04:37:30  Session complete\r\n'
    printf '~ 23:50:00  Connect 2400\r\n'
    printf '* 23:58:30  End of session\r\n'
    printf '  23:59:00  Idle\r\n'
  done
} > FD.LOG
