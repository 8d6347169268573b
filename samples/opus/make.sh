#!/usr/bin/env bash
# Lays out the sample OPUS system in the current directory: its control file,
# an OPUS log and a Binkley log of the last three days. busyhour keeps the
# OPUS time log (TIMELOG.OPS) itself.
set -euo pipefail
mkdir -p TXT
printf '%s\r\n' \
  '; The sample OPUS system with Binkley beside it.' \
  'BBSSYSTEM OPUS' \
  'OPUS-LOGPATH OPUS.LOG' \
  'TEXTPATH TXT/' \
  'MAIL' \
  'MAILCHART' \
  'MAILSYSTEM Binkley' \
  'MAILLOG BINK.LOG' \
  'OPUS-WAIT Please wait...' > BUSYHOUR.CTL
day() { LC_ALL=C date -d "-$1 days" '+%d %b'; }
{
  for ago in 3 2 1; do
    d=$(day "$ago")
    printf '+ %s 18:55:00 OPUS Waiting for caller\r\n' "$d"
    printf '# %s 19:02:10 BINK CONNECT 2400\r\n' "$d"
    printf '+ %s 19:03:00 OPUS Given name\r\n' "$d"
    printf '+ %s 19:41:30 OPUS Goodbye\r\n' "$d"
    printf '+ %s 19:41:35 BINK Begin\r\n' "$d"
    printf '# %s 21:15:00 BINK CONNECT 9600\r\n' "$d"
    printf '+ %s 21:16:00 OPUS Given name\r\n' "$d"
    printf '+ %s 22:20:00 OPUS Goodbye\r\n' "$d"
    printf '+ %s 22:20:05 BINK Begin\r\n' "$d"
  done
} > OPUS.LOG
{
  for ago in 3 2 1; do
    d=$(day "$ago")
    printf '# %s 03:00:00 BINK CONNECT 2400\r\n' "$d"
    printf '  %s 03:00:05 Remote is a mailer\r\n' "$d"
    printf '* %s 03:12:40 BINK END of connection\r\n' "$d"
    printf '# %s 04:50:00 BINK CONNECT 9600\r\n' "$d"
    printf '* %s 05:10:00 BINK END of connection\r\n' "$d"
  done
} > BINK.LOG
