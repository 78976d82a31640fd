#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and benchmarking need.
# Idempotent: when all packages are present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck
  # test and benchmark frameworks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # platform layer
  libsdl2-dev libx11-dev libfluidsynth-dev libfreetype-dev libfontconfig-dev
  fonts-liberation2 timgm6mb-soundfont
  # desktop icons (tools/icons)
  libpng-dev
  # end-to-end tests
  xvfb openbox i3-wm xdotool x11-utils imagemagick desktop-file-utils
  # the Debian package and its checks
  dpkg-dev lintian appstream man-db groff-base
  # desktops: two monitors (Xorg with the dummy driver, placed by xrandr), font resolution (xrdb), compositing
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xcompmgr
  # the Windows build, its tests under Wine, and its zip
  g++-mingw-w64-x86-64-posix wine wine64 zip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
