#!/usr/bin/env bash
# The benchmark: busyhour against the speed at which the machine can merely
# read a log, for Binkley, FrontDoor, OPUS and binkd logs of 1 MB to 1 GB.
#
#   bash bench/run.sh              all sizes (0 1M 10M 100M 300M 1G), 9 runs each,
#                                  table written to bench/RESULTS.md
#   bash bench/run.sh --quick      1M and 10M, 3 runs, table only printed
#   options: --sizes "1M 100M"  --formats "binkley opus"  --runs N
#            (formats: binkley frontdoor opus binkd binkd-dense, the last a
#            busy hub's binkd log of about 1.5 sessions per KB)
#            --out FILE (write the table there; --out - for none)
#            --work DIR (logs and BBS directories; default /tmp/busyhour-bench)
#            --build DIR (default build-bench, a Release build)
#
# For every format and size it generates a log with bench/loggen, sets up a
# BBS directory (BUSYHOUR.CTL, CONFIG.BBS, TIMELOG.BBS, the log) and times,
# with the page cache warm, several runs of
#   (a) busyhour with a new store: every session of the log is counted;
#   (b) busyhour with the store that (a) left, whose resume point is at the
#       end of the log: the nightly run over a log that has not grown, which
#       the position cache lets start at the end of the log;
#   (b-uncached) the same with --no-cache, which reads the log from the start;
#   (c) the nightly run after 1 MB more: the store and cache entry of a run
#       over the log as it was, the log then grown in place by 1 MB of later
#       lines (sizes above 0);
#   (c-uncached) the same with --no-cache;
#   wc -l and cat >/dev/null on the same log (the floor);
# each with standard output to a file and, for busyhour, also to a
# pseudo-terminal (script). Wall and CPU times are medians; peak memory is the
# largest maximum resident set of any run. After every run the store must
# hold exactly what the generator counted from the sessions it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# 0: a log of a few lines, for what a run costs whatever the size of its log.
sizes="0 1M 10M 100M 300M 1G"
formats="binkley frontdoor opus binkd binkd-dense"
runs=9
out=bench/RESULTS.md
work=${TMPDIR:-/tmp}/busyhour-bench
build=build-bench
quick=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1; sizes="1M 10M"; runs=3; out=-; shift ;;
    --sizes) sizes=$2; shift 2 ;;
    --formats) formats=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

# script (for the pseudo-terminal).
if ! command -v script >/dev/null || ! command -v cmake >/dev/null; then
  bash scripts/setup.sh
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" busyhour bbsfile loggen benchtimer >/dev/null
busyhour=$root/$build/busyhour
bbsfile=$root/$build/bbsfile
loggen=$root/$build/loggen
timer=$root/$build/benchtimer

bytes_of() {
  case "$1" in
    *G) echo $(( ${1%G} * 1024 * 1024 * 1024 )) ;;
    *M) echo $(( ${1%M} * 1024 * 1024 )) ;;
    *K) echo $(( ${1%K} * 1024 )) ;;
    *) echo "$1" ;;
  esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { sort -g | tail -1; }

# Times one command with its standard output to the file $2: appends "wall
# user+sys peak-kB" to the file $1. The timer starts the command itself
# (posix_spawn, wait4), so that no shell's or other timer's start is counted.
measure() {
  local into=$1 output=$2
  shift 2
  "$timer" "$into" "$output" "$@" || { echo "failed: $*" >&2; exit 1; }
}

# The same inside a pseudo-terminal: script gives busyhour a terminal as its
# standard output, and the timer runs inside it, so that script's own start
# is not counted.
measure_pty() {
  local into=$1
  shift
  script -qfec "$timer $into - $*" /dev/null >/dev/null || { echo "failed on a pty: $*" >&2; exit 1; }
}

# The logs end the day before the run: a line after the moment of the run
# counts nothing, and the run is made at any time of day.
today=$(date -d yesterday +%F)
year=$(date +%y)
mkdir -p "$work"
# The position cache of the benchmark's own, not the user's.
export XDG_CACHE_HOME=$work/cache
: >"$work/figures"  # format size case wall ratio peak-kB pty-ratio MB/s bytes wc-wall, for the targets
rows=()
failures=0

for format in $formats; do
  dir=$work/$format
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$format" in
    binkley) log=BINKLEY.LOG; store=BUSYHOUR.DAT
      ctl="MAIL\r\nMAILSYSTEM Binkley\r\nMAILLOG $log\r\n" ;;
    frontdoor) log=FD.LOG; store=BUSYHOUR.DAT
      ctl="MAIL\r\nMAILSYSTEM FrontDoor\r\nMAILLOG $log\r\n" ;;
    binkd|binkd-dense) log=binkd.log; store=BUSYHOUR.DAT
      ctl="MAIL\r\nMAILSYSTEM BINKD\r\nMAILLOG $log\r\n" ;;
    opus) log=OPUS.LOG; store=TIMELOG.OPS
      ctl="BBSSYSTEM OPUS\r\nOPUS-LOGPATH $log\r\n" ;;
    *) echo "run.sh: unknown format $format" >&2; exit 2 ;;
  esac
  printf "${ctl}TEXTPATH %s/\r\n" "$dir" >"$dir/BUSYHOUR.CTL"
  if [ "$format" != opus ]; then
    (cd "$dir" && "$bbsfile" config-bbs CONFIG.BBS --textpath "$dir/" --name "Benchmark BBS" &&
      "$bbsfile" timelog TIMELOG.BBS --start "01-01-$year" --minutes "9=1200,14=2500,20=4100,21=3800")
  fi

  for size in $sizes; do
    n=$(bytes_of "$size")
    expected=$("$loggen" "$format" "$n" "$dir/$log" --today "$today" 2>"$work/loggen.txt")
    actual_bytes=$(stat -c %s "$dir/$log")
    cat "$dir/$log" >/dev/null  # into the page cache
    for f in a b u c v cat pa pb pu pc pv; do : >"$work/t.$f"; done

    check() {  # $1: the case
      local got
      got=$("$bbsfile" dump "$dir/$store" 2>&1 || :)
      if [ "$got" != "$expected" ]; then
        echo "MISMATCH $format $size case $1:" >&2
        echo "  expected $expected" >&2
        echo "  stored   $got" >&2
        failures=$((failures + 1))
        return 1
      fi
    }

    # The store after a full count, for every run of case (b).
    rm -f "$dir/$store"
    (cd "$dir" && "$busyhour" >"$work/out.txt")
    ok_a=ok; check a || ok_a=FAIL
    rm -f "$work/store.b"
    [ -f "$dir/$store" ] && cp "$dir/$store" "$work/store.b"
    resume_store() { rm -f "$dir/$store"; [ ! -f "$work/store.b" ] || cp "$work/store.b" "$dir/$store"; }
    ok_b=ok
    ok_u=ok

    # Interleaved, each busyhour run next to a wc -l run and its run on a
    # pty next to it, so that a slow moment of the machine hits both sides
    # of a ratio alike; the ratios are the medians of the runs' ratios.
    for f in wca wcb wcu; do : >"$work/t.$f"; done
    for ((r = 1; r <= runs; r++)); do
      measure "$work/t.cat" /dev/null cat "$dir/$log"
      measure "$work/t.wca" "$work/wc.txt" wc -l "$dir/$log"
      rm -f "$dir/$store"
      (cd "$dir" && measure "$work/t.a" "$work/out.txt" "$busyhour")
      [ $r -eq 1 ] && { check a || ok_a=FAIL; }
      rm -f "$dir/$store"
      (cd "$dir" && measure_pty "$work/t.pa" "$busyhour")
      [ $r -eq 1 ] && { check a || ok_a=FAIL; }
      measure "$work/t.wcb" "$work/wc.txt" wc -l "$dir/$log"
      resume_store
      (cd "$dir" && measure "$work/t.b" "$work/out.txt" "$busyhour")
      [ $r -eq 1 ] && { check b || ok_b=FAIL; }
      resume_store
      (cd "$dir" && measure_pty "$work/t.pb" "$busyhour")
      [ $r -eq 1 ] && { check b || ok_b=FAIL; }
      measure "$work/t.wcu" "$work/wc.txt" wc -l "$dir/$log"
      resume_store
      (cd "$dir" && measure "$work/t.u" "$work/out.txt" "$busyhour" --no-cache)
      [ $r -eq 1 ] && { check b-uncached || ok_u=FAIL; }
      resume_store
      (cd "$dir" && measure_pty "$work/t.pu" "$busyhour" --no-cache)
      [ $r -eq 1 ] && { check b-uncached || ok_u=FAIL; }
    done
    lines=$(cut -d' ' -f1 "$work/wc.txt")

    # (c): the log of 1 MB more, and the store and cache entry of a run over
    # its first part, cut after a whole line; each run starts from them with
    # the log grown in place (the same file, as a mailer appends to it).
    cases="a b u"
    if [ "$n" -gt 0 ]; then
      cases="a b u c v"
      expected_c=$("$loggen" "$format" $((n + 1048576)) "$work/grown.log" --today "$today" 2>/dev/null)
      part=$(python3 -c 'import sys
f = open(sys.argv[1], "rb"); n = int(sys.argv[2]); at = max(0, n - 65536); f.seek(at)
print(at + f.read(n - at).rfind(b"\n") + 1)' "$work/grown.log" "$n")
      grown_bytes=$(stat -c %s "$work/grown.log")
      head -c "$part" "$work/grown.log" >"$dir/$log"
      rm -f "$dir/$store" "$work/store.c"
      rm -rf "$XDG_CACHE_HOME"
      (cd "$dir" && "$busyhour" >"$work/out.txt")
      cp "$dir/$store" "$work/store.c"
      rm -rf "$work/cache.c"
      cp -a "$XDG_CACHE_HOME" "$work/cache.c"
      grown_store() {
        cp "$work/store.c" "$dir/$store"
        rm -rf "$XDG_CACHE_HOME"
        cp -a "$work/cache.c" "$XDG_CACHE_HOME"
        truncate -s "$part" "$dir/$log"
        tail -c +$((part + 1)) "$work/grown.log" >>"$dir/$log"
        cat "$dir/$log" >/dev/null
      }
      ok_c=ok
      ok_v=ok
      saved_expected=$expected
      expected=$expected_c
      case "$format" in
        binkd*)
          # binkd's reader gives up a session open a day by the run's
          # clock, and the runs are made long after the log's last lines:
          # a session the first part leaves open is given up there, though
          # the grown log ends it. The cached run must leave what the run
          # without the cache leaves.
          grown_store
          (cd "$dir" && "$busyhour" --no-cache >"$work/out.txt")
          expected=$("$bbsfile" dump "$dir/$store" 2>&1 || :)
          ;;
      esac
      for f in wcc wcv; do : >"$work/t.$f"; done
      for ((r = 1; r <= runs; r++)); do
        grown_store
        measure "$work/t.wcc" "$work/wc.txt" wc -l "$dir/$log"
        (cd "$dir" && measure "$work/t.c" "$work/out.txt" "$busyhour")
        [ $r -eq 1 ] && { check c || ok_c=FAIL; }
        grown_store
        (cd "$dir" && measure_pty "$work/t.pc" "$busyhour")
        [ $r -eq 1 ] && { check c || ok_c=FAIL; }
        grown_store
        measure "$work/t.wcv" "$work/wc.txt" wc -l "$dir/$log"
        (cd "$dir" && measure "$work/t.v" "$work/out.txt" "$busyhour" --no-cache)
        [ $r -eq 1 ] && { check c-uncached || ok_v=FAIL; }
        grown_store
        (cd "$dir" && measure_pty "$work/t.pv" "$busyhour" --no-cache)
        [ $r -eq 1 ] && { check c-uncached || ok_v=FAIL; }
      done
      expected=$saved_expected
      grown_lines=$(cut -d' ' -f1 "$work/wc.txt")
      rm -f "$work/grown.log"
    fi

    wc_wall=$(cut -d' ' -f1 "$work/t.wca" "$work/t.wcb" "$work/t.wcu" | median)
    cat_wall=$(cut -d' ' -f1 "$work/t.cat" | median)
    # Per run: the first field of line r of each file, divided.
    ratios() { paste -d' ' "$1" "$2" | awk -v k="$(head -1 "$1" | wc -w)" '{ print ($(k + 1) > 0) ? $1 / $(k + 1) : 0 }' | median; }
    for c in $cases; do
      size_bytes=$actual_bytes
      size_lines=$lines
      wc_case=$wc_wall
      if [ "$c" = c ] || [ "$c" = v ]; then
        size_bytes=$grown_bytes
        size_lines=$grown_lines
        wc_case=$(cut -d' ' -f1 "$work/t.wcc" "$work/t.wcv" | median)
      fi
      wall=$(cut -d' ' -f1 "$work/t.$c" | median)
      cpu=$(cut -d' ' -f2 "$work/t.$c" | median)
      rss=$(cut -d' ' -f3 "$work/t.$c" "$work/t.p$c" | largest)
      pty=$(cut -d' ' -f1 "$work/t.p$c" | median)
      ratio=$(ratios "$work/t.$c" "$work/t.wc$c")
      pty_ratio=$(ratios "$work/t.p$c" "$work/t.$c")
      ok=$(case $c in a) echo "$ok_a" ;; b) echo "$ok_b" ;; u) echo "$ok_u" ;; c) echo "$ok_c" ;; *) echo "$ok_v" ;; esac)
      name=$(case $c in u) echo b-uncached ;; v) echo c-uncached ;; *) echo "$c" ;; esac)
      rows+=("$(awk -v f="$format" -v s="$size" -v c="$name" -v n="$size_bytes" -v l="$size_lines" -v w="$wall" -v u="$cpu" \
        -v m="$rss" -v wc="$wc_case" -v ct="$cat_wall" -v p="$pty" -v ok="$ok" -v ratio="$ratio" -v pr="$pty_ratio" 'BEGIN {
          mbs = (w > 0) ? n / 1048576 / w : 0
          printf "| %s | %s | %d | %s | %.3f | %.3f | %.0f | %.1f | %.3f | %.3f | %.2f | %.3f | %.2f | %s |", \
            f, s, l, c, w, u, mbs, m / 1024, wc, ct, ratio, p, pr, ok }')")
      echo "${rows[-1]}"
      awk -v f="$format" -v s="$size" -v c="$name" -v n="$size_bytes" -v w="$wall" -v m="$rss" -v ratio="$ratio" \
        -v pr="$pty_ratio" -v wc="$wc_case" 'BEGIN { printf "%s %s %s %.4f %.4f %d %.4f %.1f %d %.5f\n", f, s, c, w, ratio, \
          m, pr, (w > 0 ? n / 1048576 / w : 0), n, wc }' >>"$work/figures"
    done
  done
  rm -f "$dir/$log"
done

header="| log | size | lines | case | busyhour s | CPU s | MB/s | peak MB | wc -l s | cat s | busyhour / wc -l | on a pty s | pty / file | store |
|---|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
table="$header
$(printf '%s\n' "${rows[@]}")"
echo
echo "$table"

# The targets, at the largest size measured: at most 1.5 times wc -l for
# every read from the start (a new store, and the resumed runs without the
# cache) in every format; after 1 MB more, the cached run at most 10 % of
# wc -l over the whole log (at 100M, 300M and 1G); with nothing new, the
# cached run costing what the run of a log of a few lines costs; below 8 MB
# of memory at every size; on a terminal within 10% of the run to a file; and
# time linear in the size: beyond what a run of a log of a few lines takes
# (size 0), the speed in MB/s of the reads from the start the same at the
# largest size and at the one before it.
largest_size=${sizes##* }
previous_size=$(awk '{ if (NF > 1) print $(NF - 1) }' <<<"$sizes")
targets=$(awk -v big="$largest_size" -v before="$previous_size" '
  $2 == "0" { fixed[$1 " " $3] = $4 }
  $2 == big && $3 != "b" && $3 != "c" { if ($5 > worst) { worst = $5; at = $1 " (" $3 ")" } }
  $2 == big { if ($7 > ptyWorst) { ptyWorst = $7; ptyAt = $1 " (" $3 ")" } }
  $2 == big && ($3 == "a" || $3 == "b-uncached") {
              bigWall[$1 " " $3] = $4; bigBytes[$1 " " $3] = $9; order[++keys] = $1 " " $3 }
  $2 == "0" && $3 == "a" { wcFew[$1] = $10 }
  $3 == "c" && ($2 == "100M" || $2 == "300M" || $2 == "1G") {
              grown = grown sprintf(" %s %s %.3f;", $1, $2, $5); if ($5 > 0.10) grownMissed = 1; anyGrown = 1
              if ($1 in wcFew && $10 > 0) floor = floor sprintf(" %s %s %.3f;", $1, $2, wcFew[$1] / $10) }
  $2 == big && $3 == "b" { nothing = nothing sprintf(" %s %.3f s against %.3f s;", $1, $4, fixed[$1 " b"]) }
  $2 == before { beforeWall[$1 " " $3] = $4; beforeBytes[$1 " " $3] = $9 }
  { if ($6 > peak) peak = $6 }
  END {
    printf "- busyhour / wc -l at %s, read from the start: at most %.2f (%s): %s\n", big, worst, at, worst <= 1.5 ? "met (target 1.5)" : "NOT met (target 1.5)"
    if (anyGrown) printf "- after 1 MB more, with the cache, busyhour / wc -l over the whole log:%s %s\n", grown, grownMissed ? "NOT met (target 0.10)" : "met (target 0.10)"
    if (floor != "") printf "- the floor of that figure, wc -l over a log of a few lines / wc -l over the grown log:%s\n", floor
    if (nothing != "") printf "- nothing new, with the cache, at %s against a log of a few lines:%s\n", big, nothing
    printf "- peak memory: at most %.1f MB at any size: %s\n", peak / 1024, peak < 8192 ? "met (target below 8 MB)" : "NOT met (target below 8 MB)"
    printf "- on a pty against the run to a file, at %s: at most %.2f (%s): %s\n", big, ptyWorst, ptyAt, ptyWorst <= 1.10 ? "met (target 1.10)" : "NOT met (target 1.10)"
    if (before != "" && before != "0") {
      line = "- MB/s beyond the run of size 0, at " before " and " big ":"
      for (i = 1; i <= keys; ++i) {
        k = order[i]
        f0 = (k in fixed) ? fixed[k] : 0
        a = beforeWall[k] > f0 ? beforeBytes[k] / 1048576 / (beforeWall[k] - f0) : 0
        b = bigWall[k] > f0 ? bigBytes[k] / 1048576 / (bigWall[k] - f0) : 0
        line = line sprintf(" %s %.0f and %.0f;", k, a, b)
      }
      print line
    }
  }' "$work/figures")
echo
echo "$targets"

if [ "$out" != - ]; then
  cpu_model=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
  memory=$(free -h | awk '/^Mem:/ { print $2 }')
  commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
  git diff --quiet HEAD 2>/dev/null || commit="$commit (with uncommitted changes)"
  {
    echo "# Benchmark results"
    echo
    echo "Made by \`bash bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), busyhour at commit $commit,"
    echo "$runs runs per figure (medians; the ratios are medians of the ratios of runs made one right after"
    echo "the other; peak memory is the largest of all runs)."
    echo
    echo "Machine: $(nproc) CPUs, $cpu_model, $memory memory; $(uname -sr);"
    echo "$(g++ --version | head -1); $(wc --version | head -1); load average at the end:"
    echo "$(cut -d' ' -f1-3 /proc/loadavg)."
    echo
    echo "Cases: (a) a new store, every session counted; (b) the store and position cache left by"
    echo "(a), resume point at the end of the log; (c) the store and cache of a run over the log,"
    echo "the log then grown in place by 1 MB of later lines (size and lines are then those of the"
    echo "grown log); -uncached: the same run with --no-cache, which reads the whole log again."
    echo "In (c) binkd's store is checked against that of the run without the cache: its reader"
    echo "gives up a session open a day by the run's clock, and a run over the log as it was, made"
    echo "long after its last line, gives up a session the grown log ends."
    echo "busyhour and wc -l read the same file with the page cache warm;"
    echo "\"on a pty\" is the same run with standard output a pseudo-terminal (script -qfec),"
    echo "against standard output to a file. \"store\" is ok when the stored counters equal the"
    echo "generator's own count of the sessions it wrote. Sizes: 1M = 2^20 bytes; 0 is a log of a"
    echo "few lines. Every command is timed from its start as a process to its end (bench/benchtimer:"
    echo "posix_spawn to wait4, no shell or other timer in between): at the small sizes that is"
    echo "mostly starting the process and, for busyhour, writing its store through to the disk, which"
    echo "takes as long as the disk does. A run that has nothing new to store writes nothing."
    echo
    echo "$table"
    echo
    echo "Targets:"
    echo
    echo "$targets"
  } >"$out"
  echo
  echo "written to $out"
fi

if [ $failures -ne 0 ]; then
  echo "$failures store check(s) failed" >&2
  exit 1
fi
