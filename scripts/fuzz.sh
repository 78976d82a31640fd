#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
CXX=clang++ bash scripts/configure.sh build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_BUILD_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_playfield fuzz_paramfile fuzz_soundfont_subset

for target in fuzz_playfield fuzz_paramfile fuzz_soundfont_subset; do
  corpus="build/fuzz/corpus-$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>"build/fuzz/$target.log" \
    || { tail -n 60 "build/fuzz/$target.log" >&2; echo "$target found a fault" >&2; exit 1; }
  grep -E '^(stat::number_of_executed_units|Done)' "build/fuzz/$target.log" || true
done
