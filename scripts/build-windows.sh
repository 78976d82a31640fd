#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64: build/windows/varnel-kodrax.exe, a GUI
# program linked statically to the C and C++ runtimes, importing only Windows system DLLs;
# the test programs are built too and run under Wine by CTest (ctest --test-dir build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows

build=build/windows
scripts/wine-run.sh --init
bash scripts/configure.sh "$build" -DVK_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh"
cmake --build "$build" -j"${VK_JOBS:-6}"

# Only system DLLs may be imported: anything else would have to ship beside the program.
allowed='^(KERNEL32|USER32|GDI32|WINMM|ADVAPI32|SHELL32|msvcrt|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
bad=$(x86_64-w64-mingw32-objdump -p "$build/varnel-kodrax.exe" | sed -n 's/^\s*DLL Name: //p' | grep -Eiv "$allowed" || true)
if [[ -n $bad ]]; then
  echo "build-windows: varnel-kodrax.exe imports DLLs that Windows does not have: $bad" >&2
  exit 1
fi
echo "built $build/varnel-kodrax.exe"
