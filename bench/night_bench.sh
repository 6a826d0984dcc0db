#!/usr/bin/env bash
# The whole-night figures: a scripted player (bench/night_player.txt) through
# a story night headless, timed over several runs, twice: the logic alone
# (--no-draw) and whole headless frames (logic plus building the draw lists
# for the null renderer). Prints seconds per night, microseconds per frame,
# the share of a 60 fps frame, and the peak resident memory.
# Then the two busiest scripts, story night 7 and survival day 30, from the
# menu to 6:00 with nobody playing, logic only (one thread): how
# many of the night's timed events happened, and the speed as a multiple of
# real time (the budget is 360x, the aim 1000x).
#   bench/night_bench.sh [RUNS]   (NW_BUILD: a Release build folder, default build-rel/)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${NW_BUILD:-$repo/build-rel}
runs=${1:-5}
bin=$build/src/nightwatch
assets=${NW_ASSETS:-$build/assets}
[ -x "$bin" ] || { echo "night_bench: no binary $bin (cmake -DCMAKE_BUILD_TYPE=Release -B build-rel)" >&2; exit 1; }
[ -d "$assets" ] || { echo "night_bench: no resource folder $assets (set NW_ASSETS)" >&2; exit 1; }
grep -q 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null ||
  echo "night_bench: warning: $build is not a Release build" >&2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

measure() {  # label, extra options...
  local label=$1
  shift
  local times=() frames=0 peak=0
  for _ in $(seq "$runs"); do
    rm -rf "$scratch/data" && mkdir "$scratch/data"
    /usr/bin/time -f '%e %M' -o "$scratch/time" "$bin" --headless --seed 1 "$@" --assets "$assets" \
      --data "$scratch/data" --script "$repo/bench/night_player.txt" --trace "$scratch/trace.jsonl"
    read -r secs kb <"$scratch/time"
    times+=("$secs")
    ((kb > peak)) && peak=$kb
    frames=$(tail -n 1 "$scratch/trace.jsonl" | sed -n 's/^{"frame":\([0-9]*\),.*/\1/p')
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v frames="$frames" -v peak="$peak" '
    { t[NR] = $1 }
    END {
      med = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      us = med / frames * 1e6
      printf "%-22s %6d frames  median %.2f s (min %.2f, max %.2f)  %6.1f us/frame  %.2f%% of a 60 fps frame  peak %d MB\n",
        label, frames, med, t[1], t[NR], us, us / 16666.7 * 100, peak / 1024
    }'
}

echo "== $runs runs of bench/night_player.txt ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
measure "logic (--no-draw)" --no-draw
measure "headless frames" 

# The busiest nights: every record of their scripts is started at the night's
# start and polls once a second until it has happened.
cat >"$scratch/night7.txt" <<'SCRIPT'
skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
wait 365
state
SCRIPT
cat >"$scratch/day30.txt" <<'SCRIPT'
skip
idle
tap dver_survival
idle
wait 1
tap ambience
idle
wait 365
state
SCRIPT

chores() {  # label, script, preferences
  local label=$1 script=$2 prefs=$3
  local times=() gamesecs=0 summary=""
  for _ in $(seq "$runs"); do
    rm -rf "$scratch/data" && mkdir "$scratch/data"
    echo "$prefs" >"$scratch/data/prefs.json"
    /usr/bin/time -f '%e' -o "$scratch/time" "${pin[@]}" "$bin" --headless --no-draw --seed 1 \
      --assets "$assets" --data "$scratch/data" --script "$script" --trace "$scratch/trace.jsonl"
    times+=("$(cat "$scratch/time")")
    gamesecs=$(tail -n 1 "$scratch/trace.jsonl" | jq '.time')
    summary=$(grep '"ev":"state"' "$scratch/trace.jsonl" | tail -n 1 |
      jq -r '"\([.events[] | select(.happened)] | length) of \(.events | length) events happened (\([.events[] | select(.happened) | .who] | group_by(.) | map("\(.[0]) \(length)") | join(", "))), clock \(.clock), ended \(.ended)"')
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v game="$gamesecs" -v summary="$summary" '
    { t[NR] = $1 }
    END {
      med = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-16s %.1f game s in median %.3f s (min %.3f, max %.3f): %.0fx real time (best run %.0fx)\n", label, game, med, t[1], t[NR], game / med, game / t[1]
      printf "%-16s %s\n", "", summary
    }'
}

# The game runs on one thread; NW_CORE=N also pins it to core N.
pin=()
[ -n "${NW_CORE:-}" ] && pin=(taskset -c "$NW_CORE")
echo "== the busiest scripts to 6:00, logic only, one thread${NW_CORE:+ on core $NW_CORE}"
chores "story night 7" "$scratch/night7.txt" '{"level": 7, "survival": 1, "survivalfirst": 1}'
chores "survival day 30" "$scratch/day30.txt" '{"level": 3, "survival": 1, "survivalfirst": 1, "date": 30}'
