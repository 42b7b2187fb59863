#!/usr/bin/env bash
# Metrics.pl beside pmccabe on 200 C files (copies of the V(g) cases of the installation tests,
# 27 functions each): both run once per file, as the library runs Metrics.pl; pmccabe also once
# over all files. Prints the times and the ratio of the per-file runs.
#   bench/metrics_bench.sh [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-200}
script="$root/installation/scripts/Metrics.pl"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/met"
for i in $(seq 1 "$count"); do
  cp "$root/tests/installation/fixtures/metrics/vg_cases.c" "$work/src/file$i.c"
  printf "\$METDIR='%s';\n\$FILENAME='%s';\n\$LOGFILENAME2='%s';\n1;\n" \
    "$work/met" "$work/src/file$i.c" "$work/met/log$i" > "$work/env$i.pl"
done

now() { date +%s%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }

start=$(now)
for i in $(seq 1 "$count"); do perl "$script" "$work/env$i.pl" '' > /dev/null; done
metrics=$(elapsed "$start" "$(now)")

start=$(now)
for i in $(seq 1 "$count"); do pmccabe "$work/src/file$i.c" > /dev/null; done
pmccabe_each=$(elapsed "$start" "$(now)")

start=$(now)
pmccabe "$work"/src/*.c > /dev/null
pmccabe_all=$(elapsed "$start" "$(now)")

printf 'files: %d\n' "$count"
printf 'Metrics.pl, once per file:   %8.3f s\n' "$metrics"
printf 'pmccabe, once per file:      %8.3f s\n' "$pmccabe_each"
printf 'pmccabe, once for all files: %8.3f s\n' "$pmccabe_all"
awk -v m="$metrics" -v e="$pmccabe_each" -v a="$pmccabe_all" \
  'BEGIN { printf "ratio per file: %.1fx; to one pmccabe run: %.1fx\n", m / e, m / a }'
