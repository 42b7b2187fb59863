#!/usr/bin/env bash
# README command 1: installs what is missing, builds, and runs the demo program in batch mode on
# the example project examples/calc/calc.gvp with its main script examples/calc/main.gvs (a
# build, the static metrics of the sources, an instrumented run), then on the system-testing,
# object-testing and Java-testing examples; then the test studio gvstudio, offscreen, drives three
# wizards by their scripts on work copies: Component Testing on calc.c (ctw.gvui), Runtime
# Analysis on calc with tracing (raw.gvui), Component Testing on the Ada package Account
# (ada/ctw.gvui) and System Testing on the system example (stw.gvui); last, the tree installed into
# a prefix runs the example plug-ins (examples/plugins) in the installed gvstudio. Arguments
# replace the default runs:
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
# The installed system, extended: the tree installed into a prefix of its own, the example
# plug-ins (a node kind with its Perl script, and a viewer) built against that package from
# outside the tree and installed into its installation; the installed gvstudio builds the node
# kind's node and opens its result in the example viewer.
installed() {
  local work status=0
  work=$(mktemp -d "${TMPDIR:-/tmp}/gravik-installed-XXXXXX")
  echo "=== cmake --install into $work/prefix, examples/plugins built and installed against it," \
       "then $work/prefix/bin/gvstudio -platform offscreen --script scan.gvui markers.gvp"
  {
    cmake --install "$dir" --prefix "$work/prefix" >/dev/null &&
    cmake -S "$root/examples/plugins" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null &&
    cmake --build "$work/build" >/dev/null && cmake --install "$work/build" | grep -v "^-- Up-to-date" &&
    mkdir "$work/markers" && cp -r "$root/examples/plugins/." "$work/markers/" &&
    (cd "$work/markers" && "$work/prefix/bin/gvstudio" -platform offscreen --console-log "$work/consoles.log" \
        --script scan.gvui --screenshots "$work/shots" markers.gvp)
  } || status=$?
  if [ -f "$work/consoles.log" ]; then cat "$work/consoles.log"; fi
  if [ -f "$work/markers/out/Scan.mks" ]; then
    echo "--- the marker list $work/markers/out/Scan.mks:"
    cat "$work/markers/out/Scan.mks"
  fi
  echo "=== exit $status"
  if [ "$rc" -eq 0 ]; then rc=$status; fi
}
installed
exit "$rc"
