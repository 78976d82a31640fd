#!/usr/bin/env bash
# Configures a build folder: a new one with Ninja, one that is configured already with the
# generator it has (CMake refuses another), so that the scripts and the README's install steps
# can share build/release in any order.
# usage: scripts/configure.sh <build folder> [cmake arguments]...
set -euo pipefail
build=$1
shift
if [ -f "$build/CMakeCache.txt" ]; then
  exec cmake -S "$(dirname "$0")/.." -B "$build" "$@"
fi
exec cmake -S "$(dirname "$0")/.." -B "$build" -G Ninja "$@"
