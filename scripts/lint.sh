#!/usr/bin/env bash
# Checks the formatting (clang-format, .clang-format at the root) of every C++ file, then runs
# clang-tidy (.clang-tidy: the bug-prone checks, braces and the naming rule of
# docs/ARCHITECTURE.md) over the project's own sources of the Linux build (tests too) and
# cppcheck over the program's and tools' sources; any finding fails. The Windows backend is left
# to the cross compiler's warnings: it needs the Windows headers.
# scripts/lint.sh --format checks the formatting only;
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

# The compilation database of a build with the tests; build/release is configured so when it
# is not yet.
build=${VK_LINT_BUILD:-build/release}
if ! grep -q '^VK_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  bash scripts/configure.sh "$build" -DVK_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The sources the Linux build compiles, as its compilation database lists them.
mapfile -t sources < <(git ls-files '*.cpp' | grep -Ev '^(fuzz|bench)/' |
  while read -r f; do grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
mapfile -t program < <(printf '%s\n' "${sources[@]}" | grep -v '^tests/')

failed=0
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P "${VK_JOBS:-$(nproc)}" clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null ||
  { echo "lint: clang-tidy has findings (above)" >&2; failed=1; }
# Enumerations carry no prefix; clang-tidy takes CFrameKind for CamelCase.
if git grep -nE '\benum +(class +|struct +)?[CE][A-Z][a-z][A-Za-z0-9]*\b' -- '*.cpp' '*.h' >&2; then
  echo "lint: enumerations named with a prefix (above)" >&2
  failed=1
fi
cppcheck --quiet --error-exitcode=1 --enable=warning,performance --inline-suppr --std=c++20 \
  -I . --suppress=missingIncludeSystem "${program[@]}" ||
  { echo "lint: cppcheck has findings (above)" >&2; failed=1; }
exit $failed
