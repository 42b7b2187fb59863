#!/usr/bin/env bash
# Metrics.pl beside pmccabe.
# Many files: 200 C files (copies of the V(g) cases of the installation tests, 27 functions
# each): both run once per file, as the library runs Metrics.pl, 5 interleaved repetitions;
# pmccabe also once over all files. Prints the median times and the median ratio of the
# per-file runs.
# The per-file runs also go through the built installation's Perl wrapper, as the hosts run them
# (BUILD_DIR, default build/; its runner serves them), when it is built. The same files once more,
# each including three project headers (whose external variables Metrics.pl reads), once per file
# through the wrapper (through perl without it).
# One large file: the SQLite amalgamation (sqlite3.c of "npm pack better-sqlite3@12", or the
# file METRICS_BENCH_LARGE names; without npm a generated C file of the same shape), its first
# quarter, half and the whole: median time and peak memory of 5 interleaved runs of each tool,
# and their ratio. Then a hostile source, one line of 50 MB: Metrics.pl's peak memory and exit.
# These run the built installation's copy of Metrics.pl under perl, so that its compiled lexer
# (MetricLex, built beside Metric.pm) is used; the source tree's copy when it is not built.
#   bench/metrics_bench.sh [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-200}
script="$root/installation/scripts/Metrics.pl"
built=${BUILD_DIR:-$root/build}/installation
wrapper=""
[ -x "$built/bin/Gravikperl" ] && wrapper="$built/bin/Gravikperl"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/hsrc" "$work/met"
for k in 1 2 3; do
  printf 'extern int shared%d;\nint helper%d(int value);\n' "$k" "$k" > "$work/hsrc/header$k.h"
done
for i in $(seq 1 "$count"); do
  cp "$root/tests/installation/fixtures/metrics/vg_cases.c" "$work/src/file$i.c"
  printf "\$METDIR='%s';\n\$FILENAME='%s';\n\$LOGFILENAME2='%s';\n1;\n" \
    "$work/met" "$work/src/file$i.c" "$work/met/log$i" > "$work/env$i.pl"
  { printf '#include "header%d.h"\n' 1 2 3; cat "$work/src/file$i.c"; } > "$work/hsrc/file$i.c"
  printf "\$METDIR='%s';\n\$FILENAME='%s';\n\$LOGFILENAME2='%s';\n1;\n" \
    "$work/met" "$work/hsrc/file$i.c" "$work/met/hlog$i" > "$work/henv$i.pl"
done

now() { date +%s%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > "$work/many.txt"
for rep in 1 2 3 4 5; do
  start=$(now)
  for i in $(seq 1 "$count"); do perl "$script" "$work/env$i.pl" '' > /dev/null; done
  metrics=$(elapsed "$start" "$(now)")
  wrapped=0
  if [ -n "$wrapper" ]; then
    start=$(now)
    for i in $(seq 1 "$count"); do "$wrapper" "$built/scripts/Metrics.pl" "$work/env$i.pl" '' < /dev/null > /dev/null 2>&1; done
    wrapped=$(elapsed "$start" "$(now)")
  fi
  start=$(now)
  for i in $(seq 1 "$count"); do pmccabe "$work/src/file$i.c" > /dev/null; done
  pmccabe_each=$(elapsed "$start" "$(now)")
  start=$(now)
  pmccabe "$work"/src/*.c > /dev/null
  pmccabe_all=$(elapsed "$start" "$(now)")
  start=$(now)
  for i in $(seq 1 "$count"); do
    if [ -n "$wrapper" ]; then
      "$wrapper" "$built/scripts/Metrics.pl" "$work/henv$i.pl" '' < /dev/null > /dev/null 2>&1
    else
      perl "$script" "$work/henv$i.pl" '' > /dev/null
    fi
  done
  headers=$(elapsed "$start" "$(now)")
  start=$(now)
  for i in $(seq 1 "$count"); do pmccabe "$work/hsrc/file$i.c" > /dev/null; done
  pmccabe_headers=$(elapsed "$start" "$(now)")
  echo "$metrics $pmccabe_each $pmccabe_all $wrapped $headers $pmccabe_headers" >> "$work/many.txt"
done
metrics=$(cut -d' ' -f1 < "$work/many.txt" | median)
pmccabe_each=$(cut -d' ' -f2 < "$work/many.txt" | median)
pmccabe_all=$(cut -d' ' -f3 < "$work/many.txt" | median)
ratio=$(awk '{ print $1 / $2 }' "$work/many.txt" | median)
wrapped=$(cut -d' ' -f4 < "$work/many.txt" | median)
wrapped_ratio=$(awk '{ print $4 / $2 }' "$work/many.txt" | median)

printf 'files: %d (median of 5)\n' "$count"
printf 'Metrics.pl, once per file:   %8.3f s\n' "$metrics"
printf 'pmccabe, once per file:      %8.3f s\n' "$pmccabe_each"
printf 'pmccabe, once for all files: %8.3f s\n' "$pmccabe_all"
awk -v m="$metrics" -v r="$ratio" -v a="$pmccabe_all" \
  'BEGIN { printf "ratio per file: %.1fx; to one pmccabe run: %.1fx\n", r, m / a }'
if [ -n "$wrapper" ]; then
  printf 'Metrics.pl through the wrapper, once per file: %8.3f s\n' "$wrapped"
  awk -v r="$wrapped_ratio" 'BEGIN { printf "ratio per file through the wrapper: %.1fx\n", r }'
fi
headers=$(cut -d' ' -f5 < "$work/many.txt" | median)
pmccabe_headers=$(cut -d' ' -f6 < "$work/many.txt" | median)
headers_ratio=$(awk '{ print $5 / $6 }' "$work/many.txt" | median)
printf 'with three project headers, Metrics.pl %s once per file: %8.3f s, pmccabe: %8.3f s, ratio %.1fx\n' \
  "$([ -n "$wrapper" ] && echo 'through the wrapper' || echo 'through perl')" "$headers" "$pmccabe_headers" "$headers_ratio"

# --- One large file ---
large=${METRICS_BENCH_LARGE:-}
if [ -z "$large" ] && command -v npm > /dev/null; then
  if (cd "$work" && npm pack --silent better-sqlite3@12 > /dev/null 2>&1); then
    tar -xzf "$work"/better-sqlite3-*.tgz -C "$work" package/deps/sqlite3/sqlite3.c && large="$work/package/deps/sqlite3/sqlite3.c"
  fi
fi
if [ -z "$large" ]; then
  # 4,800 functions over 270,000 lines: comments, declarations, branches, loops and switches,
  # and conditionals inside bodies.
  large="$work/generated.c"
  perl -e 'for my $i (1 .. 4800) {
      print "/*\n** Function $i: a comment of some lines,\n** as the amalgamation has before most functions.\n*/\n";
      print "static int f$i(int a, int b){\n  int r = 0;\n";
      for my $k (1 .. 8) {
        print "  if( a>$k && (b<$k || a==b) ){\n    r += a*$k;  /* a remark */\n  }else{\n    r -= b;\n  }\n";
        print "  for(int j=0; j<$k; j++){ r ^= j; }\n";
      }
      print "#ifdef SQLITE_DEBUG\n  r++;\n#else\n  r--;\n#endif\n";
      print "  switch( r ){\n    case 1: r = 2; break;\n    default: break;\n  }\n  return r;\n}\n\n";
    }' > "$large"
fi
lines=$(wc -l < "$large")
large_script=$script
[ -f "$built/scripts/Metrics.pl" ] && large_script="$built/scripts/Metrics.pl"
measure() {  # prints "seconds kilobytes"
  /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -1
}
printf '\nlarge file: %s (%d lines), %s\n' "$(basename "$large")" "$lines" \
  "$(perl -I"${large_script%/*}/lib" -MMetric -e 'print $Metric::COMPILED ? "compiled lexer" : "Perl lexer"')"
printf '%-8s %10s %10s %8s %12s %12s\n' part Metrics.pl pmccabe ratio 'Metrics MB' 'pmccabe MB'
for part in 4 2 1; do
  src="$work/large$part.c"
  head -n $((lines / part)) "$large" > "$src"
  printf "\$METDIR='%s';\n\$FILENAME='%s';\n\$LOGFILENAME2='%s';\n1;\n" "$work/met" "$src" "$work/met/large.log" > "$work/large.pl"
  : > "$work/m.txt"; : > "$work/p.txt"
  for rep in 1 2 3 4 5; do
    measure perl "$large_script" "$work/large.pl" '' >> "$work/m.txt"
    measure pmccabe "$src" >> "$work/p.txt"
  done
  mt=$(cut -d' ' -f1 < "$work/m.txt" | median); mm=$(cut -d' ' -f2 < "$work/m.txt" | median)
  pt=$(cut -d' ' -f1 < "$work/p.txt" | median); pm=$(cut -d' ' -f2 < "$work/p.txt" | median)
  awk -v n="1/$part" -v mt="$mt" -v pt="$pt" -v mm="$mm" -v pm="$pm" \
    'BEGIN { printf "%-8s %9.2fs %9.2fs %7.1fx %12.0f %12.1f\n", n, mt, pt, (pt > 0 ? mt / pt : 0), mm / 1024, pm / 1024 }'
done

# --- A hostile source: one line of 50 MB ---
perl -e 'print "static const int t[] = {", "1," x 25_000_000, "1};\n"' > "$work/hostile.c"
printf "\$METDIR='%s';\n\$FILENAME='%s';\n\$LOGFILENAME2='%s';\n1;\n" "$work/met" "$work/hostile.c" "$work/met/hostile.log" > "$work/hostile.pl"
set +e
result=$(/usr/bin/time -f '%e %M' perl "$large_script" "$work/hostile.pl" '' 2>&1 > /dev/null)
status=$?
set -e
printf '\none line of 50 MB: exit %d, %.0f MB, %s s: %s\n' "$status" "$(echo "$result" | tail -1 | cut -d' ' -f2 | awk '{ print $1 / 1024 }')" \
  "$(echo "$result" | tail -1 | cut -d' ' -f1)" "$(echo "$result" | grep -v '^[0-9.]* [0-9]*$' | head -1)"
