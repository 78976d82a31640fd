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
DISPLAY=":$display" "$@"
