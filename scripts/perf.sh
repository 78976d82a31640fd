#!/usr/bin/env bash
# Performance, measured side by side: every figure is measured in the same run as its floor and
# printed as a table with the ratio and the target. A missed target is reported, never a failure.
# Usage: scripts/perf.sh [--short]   (--short: shorter runs and fewer repetitions, as CI does)
# Environment: VK_PERF_BUILD, the build directory (default build/perf).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

short=0
[ "${1:-}" = "--short" ] && short=1
if [ "$short" = 1 ]; then
  min_time=0.1 reps=3 startups=3 cpu_ms=2000 settle_ms=500 latency_runs=1
else
  min_time=0.5 reps=5 startups=5 cpu_ms=10000 settle_ms=1000 latency_runs=3
fi

bash scripts/install-deps.sh test
build=${VK_PERF_BUILD:-build/perf}
bash scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_BENCH=ON -DVK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_frame bench_engine perf_input_latency perf_bare_sdl \
  perf_proc_probe perf_first_picture varnel-kodrax >/dev/null
bin="$root/$build/bench"
[ "${build#/}" != "$build" ] && bin="$build/bench"
game="$(dirname "$bin")/game/varnel-kodrax"

work=$(mktemp -d /tmp/vk-perf-XXXXXX)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# median, spread: of the non-empty lines (a run that failed gives none)
median() { awk 'NF' | sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "nan"}'; }
# field NAME LINE: the value of NAME=... in a probe's line
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN {print (v != "nan" && v + 0 <= t + 0) ? "met" : "MISSED"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 > 0) printf "%.2f", a / b; else print "nan"}'; }

rows=()
row() { rows+=("| $1 | $2 | $3 | $4 | $5 | $6 |"); }

# --- frame cost: the game's draw against one fill of the same buffer -------------------------
frames=$("$bin/bench_frame" --benchmark_filter='^(fill|drawTitle|drawPlaying)/' --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
frame_us() { echo "$frames" | awk -F, -v n="\"$1_median\"" '$1 == n {print $3; exit}'; }
for size in 250 360 1080; do
  fill=$(frame_us "fill/$size")
  for state in Title Playing; do
    draw=$(frame_us "draw$state/$size")
    r=$(ratio "$draw" "$fill")
    row "frame, $(echo "$state" | tr 'A-Z' 'a-z'), ${size}x$((2 * size))" "$(printf '%.1f us' "$draw")" \
      "fill $(printf '%.1f us' "$fill")" "$r" "<= 3 fills" "$(verdict "$r" 3)"
  done
done

# --- engine ------------------------------------------------------------------------------------
engine=$("$bin/bench_engine" --benchmark_filter='^BM_RandomPlayer$' --benchmark_min_time="$min_time" \
  --benchmark_format=csv 2>/dev/null)
pieces=$(echo "$engine" | awk -F, 'NR == 1 {for (i = 1; i <= NF; i++) if ($i == "\"pieces/s\"") c = i}
  $1 == "\"BM_RandomPlayer\"" {printf "%.0f", $c}')
row "engine, random player" "$pieces pieces/s" "-" "-" "-" "-"

# --- a private X server ------------------------------------------------------------------------
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
export DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
cp bgm.mid "$work/"
cd "$work"

# --- input to picture --------------------------------------------------------------------------
for backend in sdl headless; do
  med=() p99=()
  for _ in $(seq "$latency_runs"); do
    line=$("$bin/perf_input_latency" "$backend" 1000 2>/dev/null | tail -1)
    med+=("$(echo "$line" | field median_us)")
    p99+=("$(echo "$line" | field p99_us)")
  done
  m=$(printf '%s\n' "${med[@]}" | median)
  p=$(printf '%s\n' "${p99[@]}" | median)
  row "input to picture, $backend, 250x500, median" "$m us" "-" "-" "< 1000 us" "$(verdict "$m" 999.9)"
  row "input to picture, $backend, 250x500, 99th pct" "$p us" "-" "-" "< 1000 us" "$(verdict "$p" 999.9)"
done

# --- start-up ---------------------------------------------------------------------------------
# Game and bare program in turns, so that both meet the same load. Each round gives two figures of
# one run: from the exec until another X client sees the window mapped with its finished first
# picture, and the program's own report of its first present returning.
spread() { awk 'NF' | sort -g | awk '{v[NR]=$1} END {if (NR) printf "%s-%s", v[1], v[NR]; else print "nan"}'; }
watch() { "$bin/perf_first_picture" "$@" 2>/dev/null | tail -1; }
game_out="" bare_out="" game_in="" bare_in="" pictures=""
for _ in $(seq "$startups"); do
  line=$(watch -- "$game")
  game_out+="$(echo "$line" | field picture_ms)"$'\n' game_in+="$(echo "$line" | field inside_ms)"$'\n'
  pictures+="$(echo "$line" | field hash)"$'\n'
  line=$(watch -- "$bin/perf_bare_sdl")
  bare_out+="$(echo "$line" | field picture_ms)"$'\n' bare_in+="$(echo "$line" | field inside_ms)"$'\n'
done
# startup_row NAME GAME BARE LIMIT: medians, the range of the rounds in brackets, and the ratio
startup_row() {
  local g b r
  g=$(printf '%s' "$2" | median) b=$(printf '%s' "$3" | median) r=$(ratio "$g" "$b")
  row "$1" "$g ms ($(printf '%s' "$2" | spread))" "bare $b ms ($(printf '%s' "$3" | spread))" "$r" \
    "<= $4 x bare" "$(verdict "$r" "$4")"
}
startup_row "start-up to the finished picture, seen from outside" "$game_out" "$bare_out" 1.2
startup_row "start-up to the first present, in-process" "$game_in" "$bare_in" 1.3
# Every round must have ended on the same picture: the finished title screen.
same_picture=$(printf '%s' "$pictures" | awk 'NF' | sort -u | wc -l)

# --- memory, CPU -------------------------------------------------------------------------------
probe() { "$bin/perf_proc_probe" "$@" 2>/dev/null | tail -1; }
# Idle on a real output: the disk driver is a test device that keeps its audio
# thread running so that its recording stays whole; the dummy driver behaves as
# a sound card does, with no audio thread while nothing plays.
game_idle=$(SDL_AUDIODRIVER=dummy probe --settle-ms "$settle_ms" --measure-ms "$cpu_ms" -- "$game")
bare_idle=$(SDL_AUDIODRIVER=dummy probe --settle-ms "$settle_ms" --measure-ms "$cpu_ms" --smaps "$work/bare.smaps" \
  -- "$bin/perf_bare_sdl")
press="xdotool search --sync --pid {pid} --name Kodrax windowfocus --sync %1 key space"
rm -f "$work/audio.raw"
game_play=$(probe --settle-ms "$settle_ms" --measure-ms "$cpu_ms" --then "$press" --smaps "$work/game.smaps" -- "$game")
audio_bytes=$(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0)

gi=$(echo "$game_idle" | field cpu_pct)
bi=$(echo "$bare_idle" | field cpu_pct)
r=$(ratio "$gi" "$bi")
row "CPU idle on the title, $((cpu_ms / 1000)) s" "$gi %" "bare $bi %" "$r" "<= 1.5 x bare" "$(verdict "$r" 1.5)"
gp=$(echo "$game_play" | field cpu_pct)
row "CPU playing with music, $((cpu_ms / 1000)) s" "$gp %" "bare $bi %" "$(ratio "$gp" "$bi")" "< 3 % of a core" \
  "$(verdict "$gp" 2.999)"

gm=$(echo "$game_idle" | field hwm_kb)
bm=$(echo "$bare_idle" | field hwm_kb)
limit=$((bm + 10240))
mb() { awk -v k="$1" 'BEGIN {printf "%.1f MB", k / 1024}'; }
# The resident set at the end of the run, anonymous memory and mapped files apart.
rss_parts() { echo "anon $(mb "$(echo "$1" | field anon_kb)") + files $(mb "$(echo "$1" | field file_kb)")"; }
row "peak memory (VmHWM), idle" "$(mb "$gm") ($(rss_parts "$game_idle"))" "bare $(mb "$bm") ($(rss_parts "$bare_idle"))" \
  "$(ratio "$gm" "$bm")" "<= bare + 10 MB = $(mb "$limit")" "$(verdict "$gm" "$limit")"
pm=$(echo "$game_play" | field hwm_kb)
row "peak memory (VmHWM), playing with music" "$(mb "$pm") ($(rss_parts "$game_play"))" "bare $(mb "$bm")" \
  "$(ratio "$pm" "$bm")" "<= $(mb "$limit")" "$(verdict "$pm" "$limit")"

# --- start-up under a window manager -----------------------------------------------------------
# The same rounds with openbox managing the display: the manager frames and places each window.
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
sleep 0.2 # the manager has announced itself; let it finish its own start
game_wm="" bare_wm=""
for _ in $(seq "$startups"); do
  game_wm+="$(watch -- "$game" | field picture_ms)"$'\n'
  bare_wm+="$(watch -- "$bin/perf_bare_sdl" | field picture_ms)"$'\n'
done
kill "$openbox_pid" 2>/dev/null || true
wait "$openbox_pid" 2>/dev/null || true
startup_row "start-up to the finished picture under openbox, seen from outside" "$game_wm" "$bare_wm" 1.2

# --- the table ---------------------------------------------------------------------------------
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)),"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)$([ "$short" = 1 ] && echo ', short run'); medians of repeated runs."
[ "$same_picture" = 1 ] || echo "note: the game's finished first picture differed between rounds ($same_picture pictures)"
[ "$audio_bytes" -gt 0 ] || echo "note: no music was written while playing (the key press may not have started a game)"
echo
echo "| figure | measured | floor | ratio | target | |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"

# Where the playing game's resident set goes beyond the bare program's: resident kB per mapped
# file (anonymous memory as one), the largest differences first.
resident() { awk '/^[0-9a-f]+-[0-9a-f]+ / {name = $6 == "" ? "(anonymous)" : $6} /^Rss:/ {kb[name] += $2}
  END {for (n in kb) print n, kb[n]}' "$1" | sort; }
if [ -s "$work/game.smaps" ] && [ -s "$work/bare.smaps" ]; then
  echo
  echo "| resident while playing, beyond the bare program | game kB | bare kB |"
  echo "|---|---|---|"
  join -a 1 -e 0 -o 0,1.2,2.2 <(resident "$work/game.smaps") <(resident "$work/bare.smaps") |
    awk '$2 - $3 >= 100 {printf "%d\t| %s | %d | %d |\n", $2 - $3, $1, $2, $3}' | sort -rn | cut -f2
fi
