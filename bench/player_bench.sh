#!/usr/bin/env bash
# The careful player (docs/players.md) through the busiest story night (7)
# and survival day 30, one night's worth of game time each (372 s: the menu,
# the letter and 6:00; a lost night is played again within it), twice: the
# logic alone (--no-draw) and whole headless frames with their draw lists
# (the null renderer counts draw calls as the GL batcher does). Prints the
# frames of logic per second, the speed as a multiple of real time (the budget
# is 360x on one core, the aim 1000x), the peak resident memory, and, from the
# drawn run, the frame with the most on the screen and the one with the most
# draw calls (the goal is at most 20).
#   bench/player_bench.sh [RUNS]   (NW_BUILD: a Release build folder, default build-rel/;
#                                   NW_CORE=N pins the one thread to core N)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${NW_BUILD:-$repo/build-rel}
runs=${1:-3}
bin=$build/src/nightwatch
assets=${NW_ASSETS:-$build/assets}
[ -x "$bin" ] || { echo "player_bench: no binary $bin (cmake -DCMAKE_BUILD_TYPE=Release -B build-rel)" >&2; exit 1; }
[ -d "$assets" ] || { echo "player_bench: no resource folder $assets (set NW_ASSETS)" >&2; exit 1; }
grep -q 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null ||
  echo "player_bench: warning: $build is not a Release build" >&2
command -v jq >/dev/null || { echo "player_bench: needs jq" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pin=()
[ -n "${NW_CORE:-}" ] && pin=(taskset -c "$NW_CORE")

play() {  # label, player, preferences, extra options...
  local label=$1 player=$2 prefs=$3
  shift 3
  local times=() peak=0 frames=0 game=0
  for _ in $(seq "$runs"); do
    rm -rf "$scratch/data" && mkdir "$scratch/data"
    echo "$prefs" >"$scratch/data/prefs.json"
    /usr/bin/time -v -o "$scratch/time" "${pin[@]}" "$bin" --headless --seed 1 --size 1600x900 "$@" \
      --assets "$assets" --data "$scratch/data" --player "$player" --max-seconds 372 \
      --trace "$scratch/trace.jsonl"
    times+=("$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/time" |
      awk -F: '{ print ($1 * 60) + $2 }')")
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time")
    ((kb > peak)) && peak=$kb
    frames=$(tail -n 1 "$scratch/trace.jsonl" | jq '.frame')
    game=$(tail -n 1 "$scratch/trace.jsonl" | jq '.time')
  done
  local results
  results=$(jq -r 'select(.ev == "end") | if .result == "win" then "win" else "fail \(.reason)" end' \
    "$scratch/trace.jsonl" | paste -sd, -)
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v frames="$frames" -v game="$game" \
    -v peak="$peak" -v results="$results" '
    { t[NR] = $1 }
    END {
      med = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-34s %6d frames in median %.2f s (min %.2f): %7.0f frames/s, %5.0fx real time, peak %d MB  [%s]\n",
        label, frames, med, t[1], frames / med, game / med, peak / 1024, results
    }'
  jq -r 'select(.ev == "drawcalls") | "    most \(.peak): \(.calls) draw calls, \(.quads) quads at frame \(.at_frame) in \(.scene)"' \
    "$scratch/trace.jsonl"
}

echo "== $runs runs each, careful player, 372 s of game time ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
n7='{"level": 7, "survival": 1, "survivalfirst": 1}'
d30='{"level": 3, "survival": 1, "survivalfirst": 1, "date": 30}'
play "story night 7, logic (--no-draw)" careful "$n7" --no-draw
play "story night 7, draw lists" careful "$n7"
play "survival day 30, logic (--no-draw)" careful:survival "$d30" --no-draw
play "survival day 30, draw lists" careful:survival "$d30"
