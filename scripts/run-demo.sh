#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the demo program in batch mode on
# the example project examples/calc/calc.gvp with its main script examples/calc/main.gvs (a
# build, the static metrics of the sources, an instrumented run), then on the system-testing,
# object-testing and Java-testing examples. Arguments replace the default runs:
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
exit "$rc"
