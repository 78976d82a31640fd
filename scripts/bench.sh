#!/usr/bin/env bash
# Builds the benchmarks in an optimised build and runs them.
# Usage: scripts/bench.sh [--short]   (--short: a quick run, as CI does)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
min_time=1
[ "${1:-}" = "--short" ] && min_time=0.05

bash scripts/configure.sh build/bench -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_BENCH=ON -DVK_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)"

echo "cores: $(nproc)"
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b") =="
  "$b" --benchmark_min_time="$min_time"
done
