#!/usr/bin/env bash
# README command 2: installs what is missing, builds, and runs every test.
#   BUILD_DIR (default build) and extra cmake options through CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# shellcheck disable=SC2086
"$root/scripts/build.sh" "$dir" ${CMAKE_ARGS:-}
cd "$dir"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
# The runners of the installation's scripts that the tests started (for the build's installation
# and the ones they install under it) end with the run.
pkill -f -- "-I $dir/[^ ]*scripts/lib -MRunner" || true
exit $status
