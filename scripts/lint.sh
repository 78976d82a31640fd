#!/usr/bin/env bash
# Runs clang-tidy's bug-prone checks and cppcheck over the project's own sources.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/configure.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mapfile -t sources < <(git ls-files '*.cpp' | grep -Ev '^(fuzz|bench)/')
clang-tidy -p build/release --quiet "${sources[@]}"
cppcheck --quiet --enable=warning,performance --inline-suppr --std=c++20 \
  -I . --suppress=missingIncludeSystem "${sources[@]}"
