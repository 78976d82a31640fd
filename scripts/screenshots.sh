#!/usr/bin/env bash
# Captures the pictures of docs/: the title screen, a game in play, the pause
# and the result box, from the built game on a private Xvfb with openbox.
# Usage: scripts/screenshots.sh [path to varnel-kodrax]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-/tmp/build-e2e/game/varnel-kodrax}"
docs="$root/docs"
work="$(mktemp -d)"
cp "$root/bgm.mid" "$work/"
mkdir -p "$docs"

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
gamepid=""
cleanup() {
  [ -n "$gamepid" ] && kill "$gamepid" 2> /dev/null || true
  kill "$wm" "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break; sleep 0.05; done

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" > /dev/null 2>&1) &
gamepid=$!
find_window() { # title
  for _ in $(seq 100); do
    w="$(xdotool search --all --onlyvisible --pid "$gamepid" --name "^$1\$" 2> /dev/null | head -n1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  return 1
}
win="$(find_window 'Varnel Kodrax')"
xdotool windowactivate --sync "$win" > /dev/null 2>&1 || true
sleep 0.5
import -window "$win" "$docs/title.png"

xdotool key x; sleep 0.3
for k in Left Left d s Up x Down Down; do xdotool key "$k"; sleep 0.2; done
sleep 0.5
import -window "$win" "$docs/playing.png"

xdotool key Escape; sleep 0.5
import -window "$win" "$docs/paused.png"
xdotool key Escape; sleep 0.3

box=""
for _ in $(seq 200); do
  xdotool key Up
  box="$(xdotool search --all --onlyvisible --pid "$gamepid" --name '^Finish$' 2> /dev/null | head -n1 || true)"
  [ -n "$box" ] && break
  sleep 0.15
done
[ -n "$box" ] || { echo "the game did not end" >&2; exit 1; }
sleep 0.5
import -window "$box" "$docs/result.png"
xdotool key Return; sleep 0.3
xdotool key shift+q
wait "$gamepid" || true
gamepid=""
echo "wrote $docs/title.png playing.png paused.png result.png"
