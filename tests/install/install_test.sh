#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks the installed tree: the launcher, the
# program, the music, every icon size as a PNG of that size with the right pixels, the desktop
# entry, the metadata and the manual page; then runs the launcher with a scratch HOME, without a
# display and on a private Xvfb, and checks that the game ran in the player's data folder and
# kept its file there.
#
# usage: install_test.sh <build directory> <source directory>
# The scratch paths contain spaces on purpose: the launcher must quote every path.
set -euo pipefail

build=$1
source=$2
sizes=(16 24 32 48 64 128 256)
# rendered from the scalable icon; the others are the window icons' pixel art
drawn_sizes=(48 64 128 256)
name=varnel-kodrax

# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
need cmake identify convert compare rsvg-convert desktop-file-validate Xvfb xdotool xprop

scratch=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf -- "$scratch"
}
trap cleanup EXIT

prefix="$scratch/the prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# --- the installed tree -------------------------------------------------------------------
launcher="$prefix/bin/$name"
program="$prefix/libexec/$name/$name"
music="$prefix/share/$name/bgm.mid"
check "launcher $launcher is executable" test -x "$launcher"
check "program $program is executable" test -x "$program"
check "program is an ELF file" test "$(head -c 4 "$program" | tail -c 3)" = ELF
check "installed bgm.mid equals ours" cmp -s "$music" "$source/bgm.mid"

icon() { echo "$prefix/share/icons/hicolor/$1x$1/apps/$name.png"; }
for size in "${sizes[@]}"; do
    file=$(icon "$size")
    got=$(identify -format '%m %w %h %[channels]' "$file" 2>&1) || true
    check "icon $file: PNG ${size}x${size} with alpha, got '$got'" test "$got" = "PNG $size $size srgba"
done

# Pixels as RRGGBBAA: the corner cells of the pictures, the transparent corners, and colours
# whose channels differ, so that a swapped channel order or a lost alpha shows. The small sizes
# are the window icons' pixel art: below 32 the 14-pixel picture scaled (pink cell in the
# top-left corner, green in the bottom-right), 32 the 32-pixel one itself (a dark grey ring
# around the pink cell at 1..4, yellow at 12..15, orange at 22..25).
pixel_cases=(
    "16 0 0 FF80FFFF" "16 15 0 00000000" "16 0 15 00000000" "16 15 15 80FF00FF"
    "24 0 0 FF80FFFF" "24 23 0 00000000" "24 0 23 00000000" "24 23 23 80FF00FF"
    "32 0 0 505050FF" "32 2 2 FF80FFFF" "32 13 13 FFFF00FF" "32 23 23 FFAA00FF" "32 31 0 00000000"
)
# The large sizes are the scalable icon rendered: the same picture on the 32-pixel grid, so each
# cell's middle has its colour at any size; at 256 and 128 also the frame line and the bevels
# (light top, dark bottom) of the top-left cell.
for size in "${drawn_sizes[@]}"; do
    for unit_case in "3 3 FF80FFFF" "14 14 FFFF00FF" "19 19 C4C4FFFF" "24 24 FFAA00FF" "29 29 80FF00FF" \
        "8 20 505050FF"; do
        read -r ux uy want <<<"$unit_case"
        pixel_cases+=("$size $((ux * size / 32)) $((uy * size / 32)) $want")
    done
    pixel_cases+=("$size $((size - 1)) 0 00000000" "$size 0 $((size - 1)) 00000000")
done
pixel_cases+=("256 28 160 909090FF" "256 24 9 FF99FFFF" "256 24 38 CC66CCFF" "128 14 80 909090FF")
for case in "${pixel_cases[@]}"; do
    read -r size x y want <<<"$case"
    got=$(convert "$(icon "$size")" -format "%[hex:p{$x,$y}]" info: 2>&1) || true
    check "icon $size pixel ($x, $y): want $want, got $got" test "$got" = "$want"
done

scalable="$prefix/share/icons/hicolor/scalable/apps/$name.svg"
check "the scalable icon is installed as drawn" cmp -s "$scalable" "$source/tools/icons/$name.svg"
for size in "${drawn_sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --output "$scratch/drawn.png" "$scalable" 2>/dev/null || true
    differing=$(compare -metric AE "$(icon "$size")" "$scratch/drawn.png" null: 2>&1) || true
    check "icon $size is the scalable icon rendered at $size, got $differing differing pixels" test "$differing" = 0
done

entry="$prefix/share/applications/io.github.varnelkodrax.VarnelKodrax.desktop"
check "desktop entry passes desktop-file-validate" desktop-file-validate "$entry"
for line in "Type=Application" "Name=Varnel Kodrax" "Exec=$name" "Icon=$name" "StartupWMClass=$name" \
    "Terminal=false" "Categories=Game;BlocksGame;"; do
    check "desktop entry has the line '$line'" grep -qxF -- "$line" "$entry"
done
metadata="$prefix/share/metainfo/io.github.varnelkodrax.VarnelKodrax.metainfo.xml"
check "the metadata is installed with the entry" test -f "$metadata"
version=$(sed -n 's/^project(VarnelKodrax VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
release_date=$(sed -n 's/^set(VK_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source/CMakeLists.txt")
check "the metadata's release is version $version of $release_date" \
    grep -qxF "    <release version=\"$version\" date=\"$release_date\"/>" "$metadata"
check "the metadata names the program" grep -qxF "    <binary>$name</binary>" "$metadata"
check "the metadata has an OARS content rating" grep -qF '<content_rating type="oars-1.1"' "$metadata"
check "the manual page is installed" test -f "$prefix/share/man/man6/$name.6"
check "the entry's command is the installed launcher" test -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"

# --- the launcher without a display -------------------------------------------------------
# With SDL told to use X11 and no DISPLAY the game cannot open its window and ends with 255.
# ASan builds: leaks are not what this test is about.
home="$scratch/home dir"
mkdir -p "$home"
run_launcher() { # run_launcher <how to start> <stderr file> [NAME=value]...
    local start=$1 errors=$2
    shift 2
    (cd "$scratch" && env -i PATH="$PATH" HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
        ASAN_OPTIONS=detect_leaks=0 "$@" timeout 60 "$start" 2>"$errors")
}

# Started through a symbolic link from elsewhere, with a relative XDG_DATA_HOME, which does
# not count: the folder goes under HOME.
mkdir -p "$scratch/links"
ln -s "$launcher" "$scratch/links/vk"
rc=0
run_launcher "$scratch/links/vk" "$scratch/first.err" XDG_DATA_HOME=relative/data || rc=$?
folder="$home/.local/share/$name"
check "no display: exit code 255, got $rc ($(cat "$scratch/first.err"))" test "$rc" = 255
check "data folder $folder created" test -d "$folder"
check "data folder has mode 700, got $(stat -c %a "$folder" 2>&1)" test "$(stat -c %a "$folder" 2>&1)" = 700
check "bgm.mid in the data folder is a link" test -L "$folder/bgm.mid"
check "bgm.mid in the data folder leads to the installed music" \
    test "$(readlink -f "$folder/bgm.mid")" = "$(readlink -f "$music")"
check "a relative XDG_DATA_HOME is not used" test ! -e "$scratch/relative"

# A folder that exists already: a bgm.mid of the player's own stays, a link left dangling by an
# earlier installation is renewed.
for setup in own dangling; do
    data="$scratch/xdg $setup"
    mkdir -p "$data/$name"
    if [ "$setup" = own ]; then
        echo mine >"$data/$name/bgm.mid"
    else
        ln -s "$scratch/gone/bgm.mid" "$data/$name/bgm.mid"
    fi
    rc=0
    run_launcher "$launcher" "$scratch/$setup.err" XDG_DATA_HOME="$data" || rc=$?
    check "$setup: exit code 255, got $rc ($(cat "$scratch/$setup.err"))" test "$rc" = 255
    if [ "$setup" = own ]; then
        check "own: the player's bgm.mid is kept" test ! -L "$data/$name/bgm.mid" -a "$(cat "$data/$name/bgm.mid")" = mine
    else
        check "dangling: bgm.mid leads to the installed music" \
            test "$(readlink -f "$data/$name/bgm.mid")" = "$(readlink -f "$music")"
    fi
done
# The launcher hands its arguments to the program: --version prints the version, an unknown
# option ends with exit code 2.
launch_with() { # launch_with <argument>...
    (cd "$scratch" && env -i PATH="$PATH" HOME="$home" ASAN_OPTIONS=detect_leaks=0 "$launcher" "$@")
}
rc=0
got=$(launch_with --version 2>&1) || rc=$?
check "launcher --version: exit code 0, got $rc" test "$rc" = 0
check "launcher --version prints the program's version, got '$got'" \
    test -n "$got" -a "$got" = "$("$program" --version)"
rc=0
launch_with --no-such-option >/dev/null 2>&1 || rc=$?
check "launcher --no-such-option: exit code 2, got $rc" test "$rc" = 2
# Folders the launcher refuses, with one line and exit code 1, before anything is started or
# written there: one another user owns, one others may write to, and a relative HOME.
refusal_cases=(writable-by-all writable-by-group foreign relative-home)
for setup in "${refusal_cases[@]}"; do
    data="$scratch/refused $setup"
    folder="$data/$name"
    extra=(XDG_DATA_HOME="$data")
    case $setup in
        writable-by-all) mkdir -p "$folder" && chmod 0777 "$folder" ;;
        writable-by-group) mkdir -p "$folder" && chmod 0770 "$folder" ;;
        foreign)
            mkdir -p "$data"
            if [ "$(id -u)" = 0 ]; then
                mkdir -m 0700 "$folder" && chown 65534:65534 "$folder"
            else
                ln -s / "$folder" # a folder that root owns
            fi
            ;;
        relative-home)
            folder="$scratch/relative home/.local/share/$name"
            extra=(HOME="relative home")
            ;;
    esac
    rc=0
    run_launcher "$launcher" "$scratch/$setup.err" "${extra[@]}" || rc=$?
    check "$setup: exit code 1, got $rc ($(cat "$scratch/$setup.err"))" test "$rc" = 1
    check "$setup: one line on standard error, got '$(cat "$scratch/$setup.err")'" \
        test "$(wc -l <"$scratch/$setup.err")" = 1
    check "$setup: nothing put into the folder" test ! -e "$folder/bgm.mid" -a ! -L "$folder/bgm.mid"
done
check "relative-home: the line names HOME" grep -q "HOME" "$scratch/relative-home.err"
check "relative-home: no folder made relative to the current one" test ! -e "$scratch/relative home"

# --- the launcher on a private X server ---------------------------------------------------
# The game opens its window; while it runs, its current directory is the data folder; Shift+Q
# closes it, and the shutdown save leaves all ten keys in hi-score.dat there.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=":$(tr -d '\n ' <"$scratch/display")"
[ "$display" != ":" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

# The id of the game's window, once it shows, or nothing when the game (game_pid) ends first or
# 20 s pass.
wait_for_window() {
    local found=
    for _ in $(seq 200); do
        found=$(DISPLAY=$display xdotool search --name '^Varnel Kodrax$' 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$found"
}

data="$scratch/xdg data"
folder="$data/$name"
(cd "$scratch" && exec env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$data" DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$launcher" 2>"$scratch/x.err") &
game_pid=$!
window=$(wait_for_window)
if [ -z "$window" ]; then
    fail "the game's window did not appear ($(cat "$scratch/x.err"))"
else
    check "the game runs the installed program" test "$(readlink -f "/proc/$game_pid/exe")" = "$(readlink -f "$program")"
    check "the game runs in $folder" test "$(readlink "/proc/$game_pid/cwd")" = "$folder"
    # A dock matches the window to its desktop entry by the class of WM_CLASS.
    wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS 2>&1) || true
    wanted_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    check "the window's WM_CLASS is the entry's StartupWMClass '$wanted_class', got '$wm_class'" \
        test "$wm_class" = "WM_CLASS(STRING) = \"$name\", \"$wanted_class\""
    DISPLAY=$display xdotool windowfocus --sync "$window" key shift+q
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
fi
rc=0
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not end on Shift+Q"
    kill "$game_pid"
fi
wait "$game_pid" || rc=$?
game_pid=
check "the game ended with exit code 0, got $rc ($(cat "$scratch/x.err"))" test "$rc" = 0
check "bgm.mid in the data folder leads to the installed music" \
    test "$(readlink -f "$folder/bgm.mid")" = "$(readlink -f "$music")"
saved=$(cat "$folder/hi-score.dat" 2>&1) || true
check "hi-score.dat in the data folder holds the ten keys, got '$saved'" \
    grep -Eqx 'hi-lines=0/hi-quads=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=-?[0-9]+/st-wy=-?[0-9]+/st-fs=0/' \
    <<<"$saved"

# The class is the program's own, not its file's name: a copy under another name keeps it.
cp "$program" "$scratch/another name"
(cd "$scratch" && exec env -i PATH="$PATH" HOME="$home" DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 "$scratch/another name" 2>"$scratch/renamed.err") &
game_pid=$!
window=$(wait_for_window)
wm_class=$(DISPLAY=$display xprop -id "${window:-0}" WM_CLASS 2>&1) || true
check "a renamed copy's WM_CLASS is still '$name', got '$wm_class' ($(cat "$scratch/renamed.err"))" \
    test "$wm_class" = "WM_CLASS(STRING) = \"$name\", \"$name\""
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null || true
game_pid=

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install tree and launcher: all checks passed"
