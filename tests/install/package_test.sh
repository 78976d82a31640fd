#!/usr/bin/env bash
# Checks the Debian package: its name and control fields, the exact tree that dpkg -x unpacks into
# a scratch root, the launcher run from that root (without a display: it must find the program and
# the music of the games layout), the manual page, lintian (no error, no warning) and the
# AppStream metadata with its desktop entry and icon (appstreamcli validate-tree).
#
# usage: package_test.sh <the .deb> <source directory>
set -euo pipefail

deb=$1
source=$2
name=varnel-kodrax
id=io.github.varnelkodrax.VarnelKodrax

# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
need dpkg-deb lintian appstreamcli desktop-file-validate man groff
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT

# --- name and control fields -----------------------------------------------------------------
version=$(sed -n 's/^project(VarnelKodrax VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
field() { dpkg-deb -f "$deb" "$1"; }
check "package file named ${name}_${version}_${arch}.deb, got $(basename "$deb")" \
    test "$(basename "$deb")" = "${name}_${version}_${arch}.deb"
check "Package: $name" test "$(field Package)" = "$name"
check "Version: $version, got $(field Version)" test "$(field Version)" = "$version"
check "Architecture: $arch, got $(field Architecture)" test "$(field Architecture)" = "$arch"
check "Section: games, got $(field Section)" test "$(field Section)" = games
depends=$(field Depends)
# From dpkg-shlibdeps (versioned, as only it writes them) and the two data packages.
for want in 'libc6 (>= ' 'libsdl2-2.0-0 (>= ' 'libfluidsynth3 (>= ' 'libfreetype6 (>= ' \
    'libfontconfig1 (>= ' fonts-liberation2 timgm6mb-soundfont; do
    check "Depends names '$want', got '$depends'" grep -qF -- "$want" <<<"$depends"
done

# --- the unpacked tree -----------------------------------------------------------------------
root="$scratch/root"
dpkg -x "$deb" "$root"
expected=(
    usr/games/$name
    usr/lib/games/$name/$name
    usr/share/games/$name/bgm.mid
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man6/$name.6.gz
    usr/share/doc/$name/copyright
    usr/share/doc/$name/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$name.png")
done
expected+=("usr/share/icons/hicolor/scalable/apps/$name.svg")
got=$(cd "$root" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
check "the package holds exactly these files:
$want
got:
$got" test "$got" = "$want"
check "the launcher is executable" test -x "$root/usr/games/$name"
check "the program is an executable ELF file" \
    test -x "$root/usr/lib/games/$name/$name" -a "$(head -c 4 "$root/usr/lib/games/$name/$name" | tail -c 3)" = ELF
check "the packaged bgm.mid equals ours" cmp -s "$root/usr/share/games/$name/bgm.mid" "$source/bgm.mid"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "the desktop entry runs the launcher" grep -qxF "Exec=$name" "$root/usr/share/applications/$id.desktop"
check "the metadata's release is the package's version $version" \
    grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" "$root/usr/share/metainfo/$id.metainfo.xml"

# --- the manual page -------------------------------------------------------------------------
page="$root/usr/share/man/man6/$name.6.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || true
check "the manual page formats without warnings, got '$warnings'" test -z "$warnings"
text=$(zcat "$page" | groff -man -Tutf8 -P-cbou 2>/dev/null) || true
for want in "VARNEL-KODRAX(6)" "--debug" "--help" "--version" VARNEL_KODRAX_DEBUG XDG_DATA_HOME hi-score.dat \
    bgm.mid CONTROLS; do
    check "the manual page mentions $want" grep -qF -- "$want" <<<"$text"
done

# --- the launcher from the unpacked root -----------------------------------------------------
# Without a display the game ends with 255, after the launcher made the data folder and linked
# the packaged music into it.
home="$scratch/home"
mkdir -p "$home"
rc=0
env -i PATH="$PATH" HOME="$home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout 60 "$root/usr/games/$name" 2>"$scratch/run.err" || rc=$?
check "no display: exit code 255, got $rc ($(cat "$scratch/run.err"))" test "$rc" = 255
check "bgm.mid in the data folder leads to the packaged music" \
    test "$(readlink -f "$home/.local/share/$name/bgm.mid")" = "$(readlink -f "$root/usr/share/games/$name/bgm.mid")"

# --- lintian and AppStream -------------------------------------------------------------------
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
    fail "lintian reports errors or warnings:
$(cat "$scratch/lintian.log")"
fi
if ! appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1; then
    fail "appstreamcli validate-tree:
$(cat "$scratch/appstream.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb"): all checks passed"
