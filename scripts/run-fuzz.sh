#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 30), FUZZ_JOBS at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
secs=${FUZZ_SECONDS:-30}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$dir" -DGRAVIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Each target's scratch (temporary folders and files, which libFuzzer's _Exit leaves behind)
# goes under the build folder, emptied before the target runs.
# The suite's suppressions, plus the fuzz targets' own (one file: LeakSanitizer reads one).
supp=$(mktemp)
cat "$root/tests/support/lsan.supp" "$root/fuzz/lsan.supp" > "$supp"
trap 'rm -f "$supp"' EXIT
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
# FUZZ_JOBS targets run at once (default: half the cores); their results are printed in order.
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}

run_one() {
  local target=$1 name corpus scratch
  name=$(basename "$target")
  corpus="$dir/fuzz-corpus/$name"
  scratch="$dir/fuzz-tmp/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  rm -rf "$scratch" && mkdir -p "$scratch"
  if (cd "$dir" && TMPDIR="$scratch" "$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "$corpus" > "$dir/$name.log" 2>&1); then
    echo ok > "$dir/$name.result"
  else
    echo failed > "$dir/$name.result"
  fi
}

targets=()
for target in "$dir"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  targets+=("$target")
  rm -f "$dir/$(basename "$target").result"
done
echo "== ${#targets[@]} targets for ${secs}s each, $jobs at once"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  run_one "$target" &
  running=$((running + 1))
done
wait || true

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  echo "== $name"
  if [ "$(cat "$dir/$name.result" 2>/dev/null)" != ok ]; then
    echo "FAILED: $name"; tail -60 "$dir/$name.log"; status=1
  else
    grep -aE '^#[0-9]+.*DONE' "$dir/$name.log" | tail -1 || true
  fi
done
exit $status
