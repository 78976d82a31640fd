#!/usr/bin/env bash
# Packs the Windows program for players: build/windows/varnel-kodrax-<version>-windows.zip
# with varnel-kodrax.exe, bgm.mid, a short README and the licence, in one folder, and the
# installer build/windows/varnel-kodrax-<version>-setup.exe (NSIS, packaging/windows/installer.nsi)
# with the same files. Run scripts/build-windows.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
exe=$build/varnel-kodrax.exe
[[ -f $exe ]] || { echo "package-windows: $exe is missing; run scripts/build-windows.sh" >&2; exit 1; }
version=$(sed -n 's/^project(VarnelKodrax VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=varnel-kodrax-$version-windows
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage"
cp "$exe" bgm.mid "$stage/"
# Windows players read text files with CR LF line ends.
sed 's/$/\r/' packaging/windows/README.txt > "$stage/README.txt"
sed 's/$/\r/' LICENSE > "$stage/LICENSE.txt"
x86_64-w64-mingw32-strip "$stage/varnel-kodrax.exe"
rm -f "$build/$name.zip"
(cd "$build/package" && zip -q -r -X "../$name.zip" "$name")
echo "packed $build/$name.zip"

# The installer: a per-user install with a Start-menu shortcut and an uninstaller.
setup=$build/varnel-kodrax-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DICON="$PWD/$build/game/icons/icon102.ico" \
  -DOUTFILE="$PWD/$setup" packaging/windows/installer.nsi
echo "packed $setup"
