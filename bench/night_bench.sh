#!/usr/bin/env bash
# The whole-night figures: a scripted player (bench/night_player.txt) through
# a story night headless, timed over several runs, twice: the logic alone
# (--no-draw) and whole headless frames (logic plus building the draw lists
# for the null renderer). Prints seconds per night, microseconds per frame,
# the share of a 60 fps frame, and the peak resident memory.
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
