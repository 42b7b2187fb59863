#!/usr/bin/env bash
# Opens a fresh work copy of examples/calc in gvstudio, in $TMPDIR/gvstudio-$USER/calc (made
# again at each run; the example folder is never written to). gvstudio-$USER must be a directory
# of the user's own that no one else can write to (it is made so when missing). Without a
# display the window runs under xvfb-run with calc's smoke script, which builds with F8 and
# leaves its screenshots in the work copy's screenshots/ folder.
# Arguments go to gvstudio before the project; BUILD_DIR (default build) chooses the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
program=$dir/host/gvstudio/gvstudio
if [ ! -x "$program" ]; then
  "$root/scripts/build.sh" "$dir"
fi
base=${TMPDIR:-/tmp}/gvstudio-${USER:-$(id -un)}
if [ ! -e "$base" ]; then
  mkdir -m 700 "$base"
fi
if [ -L "$base" ] || [ ! -d "$base" ] || [ ! -O "$base" ] || [ -n "$(find "$base" -maxdepth 0 -perm /022)" ]; then
  echo "try-gvstudio: $base must be a directory of your own that no one else can write to" >&2
  exit 2
fi
work=$base/calc
rm -rf -- "$work"
cp -r -- "$root/examples/calc" "$work"
cd "$work"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@" calc.gvp
fi
echo "try-gvstudio: no display; running calc's smoke script under xvfb-run (screenshots in $work/screenshots)"
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --script smoke.gvui --screenshots "$work/screenshots" \
  --console-log "$work/console.log" "$@" calc.gvp
