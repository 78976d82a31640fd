#!/usr/bin/env bash
# Builds the game and starts it in run/, where our bgm.mid is found and where
# hi-score.dat is kept across rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh play
bash scripts/configure.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target varnel-kodrax

mkdir -p run
cp -f bgm.mid run/bgm.mid
cd run
exec ../build/release/game/varnel-kodrax "$@"
