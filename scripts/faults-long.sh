#!/usr/bin/env bash
# The long forms of the fault tests, in the sanitizer build: 100 kills during saves, a scripted
# player for 100,000 pieces and ten minutes of random input on the real window.
# Arguments override the counts: faults-long.sh [KILLS] [PIECES] [SECONDS].
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VK_FAULTS_BUILD:-build/faults-long}
export VK_FAULT_KILLS=${1:-100}
export VK_SOAK_PIECES=${2:-100000}
export VK_SOAK_SECONDS=${3:-600}

bash scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON -DVK_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fault_tests vk_fault_player varnel-kodrax

# gtest writes the figures (kills, distinct files, heap and RSS growth) to its XML report.
"$build/tests/faults/fault_tests" \
  --gtest_filter='KillDuringSaves.*:Soak.*' \
  --gtest_output="xml:$build/faults-long.xml"
echo "report: $build/faults-long.xml"
