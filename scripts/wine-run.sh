#!/usr/bin/env bash
# wine-run.sh <program.exe> [arguments...]: runs a Windows program under Wine in the project's
# own prefix, build/windows/wine (VK_WINEPREFIX overrides it), made on first use with what the
# program and its tests expect: "Times New Roman" served by Liberation Serif, no audio driver,
# no download prompts. CMake uses it as the cross-compiling emulator.
# wine-run.sh --init only makes the prefix. --serve makes it and starts its wine server
# persistent, failing with one line when Wine cannot run; --stop stops the server and waits
# until it has gone. CTest runs the Windows suites between the two: a server that ends by itself
# a moment after its last client resets the connection of a program starting just then.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${VK_WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=wine
if [[ -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
fi

cannot_run() {
  echo "wine-run: Wine cannot run programs in $WINEPREFIX: $1" >&2
  exit 1
}

# Ends the prefix's server, if one runs, and waits until it has gone.
end_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

make_prefix() {
  [[ -f "$WINEPREFIX/.vk-ready" ]] && return 0
  mkdir -p "$WINEPREFIX" || cannot_run "the prefix's folder cannot be made"
  # One maker at a time: CTest starts many programs at once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f "$WINEPREFIX/.vk-ready" ]]; then
    # The prefix is written by a server of its own, which must end to save the registry.
    end_server
    env -u DISPLAY "$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
    env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f </dev/null >/dev/null 2>&1 &&
      env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f </dev/null >/dev/null 2>&1 ||
      cannot_run "the prefix cannot be set up (wineboot, reg)"
    wineserver -w || cannot_run "its wine server does not end"
    touch "$WINEPREFIX/.vk-ready"
  fi
  flock -u 9
}

# Starts the prefix's server persistent, after any server that runs has ended, and with it the
# prefix's own services, on no one's standard streams: they stay as long as the server, and a
# test runner waits for every holder of a test's output to close it.
start_server() {
  end_server
  local log="$WINEPREFIX.server.log"
  if ! wineserver -p </dev/null >/dev/null 2>"$log" ||
     ! env -u DISPLAY "$wine" cmd /c exit </dev/null >/dev/null 2>>"$log"; then
    wineserver -k 2>/dev/null || true
    cannot_run "$(tr '\n' ' ' <"$log")"
  fi
}

case "${1:-}" in
  --init) make_prefix; exit 0 ;;
  --serve) make_prefix; start_server; exit 0 ;;
  --stop) wineserver -k 2>/dev/null || true; wineserver -w; exit 0 ;;
esac
make_prefix
exec "$wine" "$@"
