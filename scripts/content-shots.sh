#!/usr/bin/env bash
# Headless screenshots of every scene side (lit and dark) at a screen size,
# written as PNGs: for reviewing content. Needs a built tree.
#   scripts/content-shots.sh [BUILD] [OUT] [WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-content-shots}
size=${3:-1920x1080}
scenes="motel_day scene_mail screen_bestiary screen_win screen_failed motel_center motel_left motel_right
motel_polyana room_1 room_2 room_3 room_4 room_guard room_storage room_club room_barn room_toilet toy_train
room_prohod room_izba"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo skip > "$script"  # past the intro, into the level
for s in $scenes; do
  for side in front back; do
    arg=""; [ "$side" = back ] && arg=" back"
    printf 'show %s%s\nidle\nframes 30\nshot %s_%s\n' "$s" "$arg" "$s" "$side" >> "$script"
    case "$s" in room_*|toy_train) printf 'lights off\nframes 10\nshot %s_%s_dark\nlights on\n' "$s" "$side" >> "$script" ;; esac
  done
done
data=$(mktemp -d)
"$build"/src/nightwatch --headless --size "$size" --data "$data" --script "$script" --shots "$out"
rm -rf "$data"
echo "wrote $out"
