#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the demo program in batch mode on
# examples/demo, writing the tree it ends with to out.xml. Arguments replace the default ones:
#   scripts/run-demo.sh --control examples/demo/control-fail.json examples/demo/tree.xml out.xml
# BUILD_DIR (default build) chooses the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir"
cd "$root"
if [ $# -eq 0 ]; then
  set -- examples/demo/tree.xml out.xml
fi
exec "$dir/host/gvdemo/gvdemo" --batch "$@"
