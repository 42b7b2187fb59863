#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the demo program in batch mode on
# the example project examples/calc/calc.gvp with its main script examples/calc/main.gvs (a
# build, then the static metrics of the sources). Arguments replace the default ones:
#   scripts/run-demo.sh --control examples/calc/control-fail.json examples/calc/calc.gvp
# BUILD_DIR (default build) chooses the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir"
cd "$root"
if [ $# -eq 0 ]; then
  set -- --script examples/calc/main.gvs examples/calc/calc.gvp
fi
exec "$dir/host/gvdemo/gvdemo" --batch "$@"
