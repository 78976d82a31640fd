#!/usr/bin/env bash
# Checks the formatting (clang-format, .clang-format at the root) of every C++ file, then runs
# clang-tidy's bug-prone checks and cppcheck over the project's own sources of the Linux build.
# The Windows backend is left to the cross compiler's warnings: it needs the Windows headers.
# scripts/lint.sh --format checks the formatting only (as scripts/test.sh and CI do);
# scripts/lint.sh --fix rewrites the files into their format instead of checking it.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t all < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${all[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${all[@]}" 2>/dev/null; then
  echo "lint: files not in their format (scripts/lint.sh --fix rewrites them):" >&2
  for f in "${all[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
  done
  exit 1
fi
[[ ${1:-} == --format ]] && exit 0

bash scripts/configure.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The sources the Linux build compiles, as its compilation database lists them.
mapfile -t sources < <(git ls-files '*.cpp' | grep -Ev '^(fuzz|bench)/' |
  while read -r f; do grep -q "\"file\": \"$PWD/$f\"" build/release/compile_commands.json && echo "$f"; done)
printf '%s\0' "${sources[@]}" | xargs -0 -n 8 -P "${VK_JOBS:-6}" clang-tidy -p build/release --quiet
cppcheck --quiet --enable=warning,performance --inline-suppr --std=c++20 \
  -I . --suppress=missingIncludeSystem "${sources[@]}"
