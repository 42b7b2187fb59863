#!/bin/sh
# Stand-in local documentation server script: "GraviklocalDoc.sh start|stop PORT".
# Appends one line per call to $FAKE_LOCALDOC_LOG: the arguments, each followed by a tab.
[ -n "$FAKE_LOCALDOC_LOG" ] || exit 0
line=""
for a in "$@"; do line="$line$a	"; done
printf '%s\n' "$line" >> "$FAKE_LOCALDOC_LOG"
case "$1" in
  start|stop) exit 0 ;;
  *) echo "usage: GraviklocalDoc.sh start|stop PORT" >&2; exit 2 ;;
esac
