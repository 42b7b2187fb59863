#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
secs=${FUZZ_SECONDS:-30}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$dir" -DGRAVIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The targets' scratch (temporary folders and files, which libFuzzer's _Exit leaves behind)
# goes under the build folder, emptied before each target.
scratch="$dir/fuzz-tmp"
# The suite's suppressions, plus the fuzz targets' own (one file: LeakSanitizer reads one).
supp=$(mktemp)
cat "$root/tests/support/lsan.supp" "$root/fuzz/lsan.supp" > "$supp"
trap 'rm -f "$supp"' EXIT
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
status=0
for target in "$dir"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$dir/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  echo "== $name for ${secs}s"
  rm -rf "$scratch" && mkdir -p "$scratch"
  if ! (cd "$dir" && TMPDIR="$scratch" "$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "$corpus" > "$dir/$name.log" 2>&1); then
    echo "FAILED: $name"; tail -60 "$dir/$name.log"; status=1
  else
    grep -aE '^#[0-9]+.*DONE' "$dir/$name.log" | tail -1 || true
  fi
done
exit $status
