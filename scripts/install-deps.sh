#!/usr/bin/env bash
# Installs the Debian 12 packages one kind of work needs; the one list of them, in groups.
#   scripts/install-deps.sh play      build and play the game (scripts/play.sh)
#   scripts/install-deps.sh windows   the Windows cross-build, its tests under Wine and its zip
#   scripts/install-deps.sh package   the Debian package and its checks
#   scripts/install-deps.sh test      everything: every test, lint, benchmarks (scripts/test.sh, CI)
# Several groups may be named at once. Idempotent: when all packages are present it only checks.
# Another package manager holding the lock is waited for, a few minutes at most.
set -euo pipefail

play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxrandr-dev libfluidsynth-dev libfreetype-dev libfontconfig-dev libpng-dev
  fonts-liberation2 timgm6mb-soundfont
  # renders the large desktop icons from the scalable one (without it they are scaled pixel art)
  librsvg2-bin
)
windows=(
  cmake ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64 zip
  # Wine's loader that reserves its address ranges before anything else is mapped: without it a
  # program now and then fails to start, silently, when address space randomisation gets there first
  wine64-preloader
  # the installer
  nsis
)
package=(
  dpkg-dev lintian appstream man-db groff-base desktop-file-utils
)
test=(
  "${play[@]}" "${windows[@]}" "${package[@]}" git
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck
  # test and benchmark frameworks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # end-to-end tests
  xvfb openbox i3-wm xdotool x11-utils imagemagick
  # desktops: two monitors (Xorg with the dummy driver, placed by xrandr), font resolution (xrdb), compositing
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xcompmgr
  # the window managers of the common desktops, each with what it needs to start and draw its frames
  mutter kwin-x11 breeze xfwm4 awesome fluxbox icewm dbus-daemon
)

usage() {
  echo "usage: scripts/install-deps.sh play|windows|package|test..." >&2
  exit 2
}

[ $# -gt 0 ] || usage
wanted=()
for group in "$@"; do
  case $group in
    play) wanted+=("${play[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    *) usage ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u | sed '/^$/d')

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# apt waits for dpkg's lock by itself (DPkg::Lock::Timeout); the package lists' lock of
# `apt-get update` is waited for here, over the same few minutes.
lock_wait=300
apt_get() {
  local deadline=$((SECONDS + lock_wait)) log
  log=$(mktemp)
  while true; do
    if $SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>"$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 0
    fi
    cat "$log" >&2
    if grep -q 'Could not get lock' "$log" && [ $SECONDS -lt $deadline ]; then
      sleep 5
      continue
    fi
    if grep -q 'Could not get lock' "$log"; then
      echo "install-deps: another package manager held the package lock for $lock_wait s; try again when it has finished" >&2
    fi
    rm -f "$log"
    return 1
  done
}

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
