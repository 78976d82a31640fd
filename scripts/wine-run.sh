#!/usr/bin/env bash
# wine-run.sh <program.exe> [arguments...]: runs a Windows program under Wine in the project's
# own prefix, build/windows/wine (VK_WINEPREFIX overrides it), made on first use with what the
# program and its tests expect: "Times New Roman" served by Liberation Serif, no audio driver,
# no download prompts. CMake uses it as the cross-compiling emulator.
# wine-run.sh --init only makes the prefix; wine-run.sh --stop stops its wine server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${VK_WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=wine
if [[ -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
fi

make_prefix() {
  [[ -f "$WINEPREFIX/.vk-ready" ]] && return 0
  mkdir -p "$WINEPREFIX"
  # One maker at a time: CTest starts many programs at once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f "$WINEPREFIX/.vk-ready" ]]; then
    env -u DISPLAY "$wine" wineboot -i >/dev/null 2>&1 || true
    env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f >/dev/null 2>&1
    env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.vk-ready"
  fi
  flock -u 9
}

case "${1:-}" in
  --init) make_prefix; exit 0 ;;
  --stop) wineserver -k 2>/dev/null || true; exit 0 ;;
esac
make_prefix
exec "$wine" "$@"
