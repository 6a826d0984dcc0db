#!/usr/bin/env bash
# Draw calls of every location side through the built game headless (the
# null renderer counts calls as the GL batcher does): each side shown as a
# door shows it, with the phone down and up, then the map and each security
# camera from it. Prints calls and quads per frame and the largest figure
# (the budget is 20 draw calls).
#   bench/scene_drawcalls.sh [LEVEL]   (NW_BUILD: a build folder, default build/; NW_SIZE: the
#                                       screen, default 1920x1080;
#                                       NW_KEEP=1 keeps the scripts and traces)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${NW_BUILD:-$repo/build}
bin=$build/src/nightwatch
assets=${NW_ASSETS:-$build/assets}
level=${1:-2}
size=${NW_SIZE:-1920x1080}
[ -x "$bin" ] || { echo "scene_drawcalls: no binary $bin" >&2; exit 1; }
scratch=$(mktemp -d)
if [ -n "${NW_KEEP:-}" ]; then echo "scene_drawcalls: keeping $scratch" >&2; else trap 'rm -rf "$scratch"' EXIT; fi

scenes="motel_center motel_left motel_right motel_polyana room_1 room_2 room_3 room_4 room_barn room_club
room_guard room_izba room_prohod room_storage room_toilet toy_train"
cameras="motel_center motel_left motel_polyana motel_right room_1 room_2 room_3 room_4 room_barn room_club
room_guard room_storage room_toilet toy_train"
into='skip
idle
tap dver_play
idle
wait 3
tap ambience
idle'
{
  echo "$into"
  for s in $scenes; do
    for side in "" " back"; do
      printf 'show %s%s\nidle\nwait 1\nstate\ndrawcalls\n' "$s" "$side"
      printf 'tap label_cell_time\nidle\nwait 0.5\nstate\ndrawcalls\ntap label_cell_time\nidle\n'
    done
  done
  printf 'show motel_center\nidle\nswipe up label_cell_time\nidle\ntap open_map\nframes 2\nidle\nstate\ndrawcalls\n'
} >"$scratch/sides.txt"
# Each camera from a fresh start: a closed room's camera leaves the map up.
for c in $cameras; do
  printf '%s\nswipe up label_cell_time\nidle\ntap open_map\nframes 2\nidle\ntap camera_%s\nframes 3\nidle\nwait 0.5\nstate\ndrawcalls\n' \
    "$into" "$c" >"$scratch/camera_$c.txt"
done

: >"$scratch/all.jsonl"
for script in "$scratch"/sides.txt "$scratch"/camera_*.txt; do
  rm -rf "$scratch/data" && mkdir "$scratch/data"
  echo "{\"level\": $level}" >"$scratch/data/prefs.json"
  "$bin" --headless --seed 1 --size "$size" --assets "$assets" --data "$scratch/data" \
    --script "$script" --trace "$scratch/run.jsonl"
  cat "$scratch/run.jsonl" >>"$scratch/all.jsonl"
done

# One line per drawcalls line: the scene and side, the phone, the map or the camera's view.
jq -r 'select(.ev == "state" or .ev == "drawcalls") |
  if .ev == "state" then
    "\(.scene)\(if .back then " back" else "" end)" +
    (if .viewer then " camera:\(.viewer)" elif .inmap then " map" elif .phone_up then " phone" else "" end)
  else "\(.calls) \(.quads)" end' "$scratch/all.jsonl" | paste -d' ' - - |
  awk '{ label = $1; for (i = 2; i <= NF - 2; ++i) label = label " " $i
         printf "%-36s %3d calls %5d quads\n", label, $(NF - 1), $NF }' |
  tee "$scratch/figures"
awk '$(NF - 3) > m { m = $(NF - 3); w = $0 } END { print "most draw calls: " m " (budget 20): " w }' "$scratch/figures"
