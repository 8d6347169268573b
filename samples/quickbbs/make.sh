#!/usr/bin/env bash
# Lays out the sample QuickBBS system in the current directory: the BBS's
# configuration (its text directory is TXT/ beside it), with the binary
# records made by the project's own bbsfile tool.
set -euo pipefail
bbsfile=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p TXT
"$bbsfile" config-bbs CONFIG.BBS --textpath "TXT/" --name "The Busy Hour Sample BBS"
for f in "$here"/files/*; do [ -e "$f" ] && cp "$f" .; done
[ -x "$here/extra.sh" ] && "$here/extra.sh" "$bbsfile"
exit 0
