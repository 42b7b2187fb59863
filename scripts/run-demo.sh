#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the demo program in batch mode on
# the example project examples/calc/calc.gvp with its main script examples/calc/main.gvs (a
# build, the static metrics of the sources, an instrumented run), then on the system-testing,
# object-testing and Java-testing examples; then the test studio gvstudio, offscreen, drives three
# wizards by their scripts on work copies: Component Testing on calc.c (ctw.gvui), Runtime
# Analysis on calc with tracing (raw.gvui), Component Testing on the Ada package Account
# (ada/ctw.gvui) and System Testing on the system example (stw.gvui). Arguments replace the default runs:
#   scripts/run-demo.sh --control examples/calc/control-fail.json examples/calc/calc.gvp
# BUILD_DIR (default build) chooses the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir"
cd "$root"
if [ $# -gt 0 ]; then
  exec "$dir/host/gvdemo/gvdemo" --batch "$@"
fi
# The main job: calc, then the newer examples, each with its verdict; the exit code is the
# first failing run's.
rc=0
run() {
  echo "=== gvdemo --batch $*"
  local status=0
  "$dir/host/gvdemo/gvdemo" --batch "$@" || status=$?
  echo "=== exit $status"
  if [ "$rc" -eq 0 ]; then rc=$status; fi
}
run --script examples/calc/main.gvs examples/calc/calc.gvp
run examples/system/system.gvp
run --script examples/objects/main.gvs examples/objects/counter.gvp
run --script examples/java/main.gvs examples/java/calc.gvp
# gvstudio with a script, in a work copy of an example (the script changes the project); its
# consoles are printed, its screenshots kept in the copy.
studio() {
  local example=$1 project=$2 script=$3 work status=0
  work=$(mktemp -d "${TMPDIR:-/tmp}/gravik-$example-XXXXXX")
  cp -r "$root/examples/$example/." "$work/"
  echo "=== gvstudio -platform offscreen --script $script $project (in a copy of examples/$example: $work)"
  (cd "$work" && "$dir/host/gvstudio/gvstudio" -platform offscreen --console-log "$work/consoles.log" \
      --script "$script" --screenshots "$work/shots" "$project") || status=$?
  if [ -f "$work/consoles.log" ]; then cat "$work/consoles.log"; fi
  echo "=== exit $status, screenshots in $work/shots"
  if [ "$rc" -eq 0 ]; then rc=$status; fi
  last_work=$work
}
studio calc calc.gvp ctw.gvui
studio calc calc.gvp raw.gvui
# The instrumented run's trace: calls (CI) and returns (MR) of the functions kept.
if [ -f "$last_work/HostDemo/Traced.zrt" ]; then
  echo "--- the trace $last_work/HostDemo/Traced.zrt:"
  cat "$last_work/HostDemo/Traced.zrt"
fi
studio ada account.gvp ctw.gvui
studio system system.gvp stw.gvui
exit "$rc"
