#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"

game=build/release/game/varnel-kodrax
if [ ! -x "$game" ]; then
  echo "The game itself is not built yet: this checkout holds the engine, the parameter file and the platform services only." >&2
  exit 1
fi
exec "$game"
