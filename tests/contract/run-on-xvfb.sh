#!/usr/bin/env bash
# run-on-xvfb.sh <program> [arguments...]: runs the program with DISPLAY naming a private Xvfb
# (1024 x 768) that this script starts on a display number the server picks itself, and stops
# by its process id afterwards. The Windows backend's contract suite runs through it under Wine,
# which needs a display for top-level windows.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
if ! read -r -t 20 display <"$fifo"; then
  echo "run-on-xvfb: Xvfb did not start" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
# A Wine prefix of the caller's own (VK_WINEPREFIX) has its processes ended, and waited for,
# while the display they were started with is still there.
if [[ -n ${VK_WINEPREFIX:-} ]]; then
  WINEPREFIX=$VK_WINEPREFIX wineserver -k 2>/dev/null || true
  WINEPREFIX=$VK_WINEPREFIX wineserver -w 2>/dev/null || true
fi
exit $status
