#!/usr/bin/env bash
# Builds everything and runs every test: the Windows program cross-built with its portable
# suites under Wine and its zip, an optimised build with assertions (with the Windows program's
# end-to-end suite under Wine), an AddressSanitizer + UndefinedBehaviorSanitizer build, the
# Debian package with its checks, the format check, and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

jobs=$(nproc)
summary=()

run_config() {
  local name=$1; shift
  bash scripts/configure.sh "build/$name" -DVK_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "build/$name" -j "$jobs"
  run_tests "$name"
}

run_tests() {
  local name=$1
  local log="build/$name/ctest.log"
  if ! ctest --test-dir "build/$name" --output-on-failure -j "$jobs" --timeout 300 2>&1 | tee "$log"; then
    echo "tests failed in the $name build" >&2
    exit 1
  fi
  # ctest's pipe status is lost in tee without pipefail; check its summary as well.
  grep -q ' 0 tests failed' "$log" || { echo "tests failed in the $name build" >&2; exit 1; }
  summary+=("$name: $(grep 'tests passed' "$log")")
}

# The Windows suites share one wine server, started and stopped by CTest around them; it is
# stopped here as well when the run is cut short.
trap 'bash scripts/wine-run.sh --stop' EXIT
VK_JOBS=$jobs bash scripts/build-windows.sh
run_tests windows
bash scripts/package-windows.sh
run_config release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_WINDOWS_EXE="$PWD/build/windows/varnel-kodrax.exe"
run_config sanitize -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON

# The Debian package, unpacked and checked with lintian and appstreamcli.
deb=$(bash scripts/package-deb.sh | tail -n 1)
bash tests/install/package_test.sh "$deb" .
summary+=("package: checked")

# The format, clang-tidy and cppcheck over the release build's sources; any finding fails.
bash scripts/lint.sh
summary+=("lint: clean")

bash scripts/fuzz.sh "${VK_FUZZ_SECONDS:-30}"

echo
echo "== summary =="
printf '%s\n' "${summary[@]}"
