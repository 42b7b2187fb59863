#!/usr/bin/env bash
# The former name of README command 1: the main job is the demo program (scripts/run-demo.sh).
exec "$(dirname "$0")/run-demo.sh" "$@"
