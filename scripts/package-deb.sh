#!/usr/bin/env bash
# Builds the Debian binary package build/package/varnel-kodrax_<version>_<arch>.deb: the game in
# Debian's games layout under /usr, its dependencies computed from the program (dpkg-shlibdeps)
# plus the soundfont and the serif font it loads at run time.
# Environment: VK_MAINTAINER, the package's Maintainer field.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh play package

name=varnel-kodrax
out=$root/build/package
build=$out/build
# A minimal source tree for dpkg-shlibdeps, which wants the package's files in debian/<name>.
tree=$out/tree
stage=$tree/debian/$name
maintainer=${VK_MAINTAINER:-The Varnel Kodrax developers <varnel-kodrax@users.noreply.invalid>}
# Packages the program finds at run time, which dpkg-shlibdeps cannot see: the data, and the
# synthesiser library, which is loaded when music is first made.
runtime_depends="libfluidsynth3 (>= 2.2.0), fonts-liberation2, timgm6mb-soundfont"
# File times and the changelog's date: the last commit's, so that a rebuild gives the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

# Debian's compiler and linker flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
bash scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_INSTALL_PREFIX=/usr -DVK_GAMES_LAYOUT=ON \
  -DVK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)

rm -rf "$tree"
umask 022
DESTDIR=$stage cmake --install "$build" >/dev/null
program=debian/$name/usr/lib/games/$name/$name
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$tree/$program"

doc=$stage/usr/share/doc/$name
mkdir -p "$doc"
install -m 0644 packaging/copyright "$doc/copyright"
{
  echo "$name ($version) unstable; urgency=medium"
  echo
  echo "  * Version $version."
  echo
  echo " -- $maintainer  $(date -R -u -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.gz"
gzip -9nf "$stage/usr/share/man/man6/$name.6"

mkdir -p "$stage/DEBIAN" # where dpkg-shlibdeps finds the package's root
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$tree/debian/control"
shlibs=$(cd "$tree" && dpkg-shlibdeps -O -e"$program" | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "dpkg-shlibdeps found no library dependency" >&2; exit 1; }

(cd "$stage" && find usr -type f -printf '%P\n' | LC_ALL=C sort | sed 's|^|usr/|' | xargs -d '\n' md5sum) \
  >"$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $shlibs, $runtime_depends
Section: games
Priority: optional
Description: falling-block puzzle game
 Seven pieces of four cells fall into a well ten cells wide and twenty high;
 move, rotate, slide and drop them, clear full rows, and beat your best counts
 of cleared rows and of four-row clears.
 .
 It is played from the keyboard, with mouse gestures and clicks on the well,
 or with a joystick. Background music plays while a game runs, and the well
 grows and shrinks with the window.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -newermt "@$SOURCE_DATE_EPOCH" -exec touch --no-dereference -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/${name}_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
