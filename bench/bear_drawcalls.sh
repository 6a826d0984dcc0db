#!/usr/bin/env bash
# Draw calls of the frames where bears are on screen, through the built game
# headless (the null renderer counts calls as the GL batcher does): night 1's
# club bear at its first sight in the lit club (the phone up with its hint),
# in each approach stage in the yard and in its attack, at the window of a
# dark room; night 2's doctor in the toy-train room as the train arrives and
# as it is thrown out. Prints calls and quads per frame and the largest
# figure (the budget is 20 draw calls).
#   bench/bear_drawcalls.sh   (NW_BUILD: a build folder, default build/)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${NW_BUILD:-$repo/build}
bin=$build/src/nightwatch
assets=${NW_ASSETS:-$build/assets}
[ -x "$bin" ] || { echo "bear_drawcalls: no binary $bin" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

into_the_night='skip
idle
tap dver_play
idle
wait 3
tap ambience
idle'

# Night 1: the club bear met in the lit club, then followed into the yard.
club='clock 183
wait 3
tap door_motel_right
idle
tap door_room_club
idle
swipe left
idle
hold luk 2.5
wait 0.5
state
drawcalls
wait 9
lights on
tap door_motel_right
idle
tap door_motel_center
idle'

cat >"$scratch/chase.txt" <<SCRIPT
$into_the_night
$club
wait 8
state
drawcalls
wait 2
state
drawcalls
wait 2
state
drawcalls
wait 3.5
state
drawcalls
SCRIPT

cat >"$scratch/window.txt" <<SCRIPT
$into_the_night
$club
tap door_room_2
idle
swipe down cell_body
idle
swipe left
idle
tap trubka
wait 0.2
swipe right
idle
tap switch_lamp
wait 7
state
drawcalls
SCRIPT

# Night 2: the doctor in the club (seed 7), its code read from a first run.
cat >"$scratch/doctor_probe.txt" <<SCRIPT
$into_the_night
clock 104
wait 10
state
SCRIPT

run() {  # script, level
  rm -rf "$scratch/data" && mkdir "$scratch/data"
  echo "{\"level\": $2}" >"$scratch/data/prefs.json"
  "$bin" --headless --seed 7 --size 1920x1080 --assets "$assets" --data "$scratch/data" \
    --script "$scratch/$1" --trace "$scratch/$1.jsonl"
}

run doctor_probe.txt 2
code=$(grep '"ev":"state"' "$scratch/doctor_probe.txt.jsonl" | tail -n 1 |
  sed -n 's/.*"room_club":{"code":"\([0-9]*\)".*/\1/p')
[ ${#code} -eq 4 ] || { echo "bear_drawcalls: the doctor is not in the club with this seed" >&2; exit 1; }
typed=$(for d in $(echo "$code" | grep -o .); do printf 'tap cell_num%s\nwait 0.2\n' "$d"; done)
cat >"$scratch/train.txt" <<SCRIPT
$into_the_night
clock 104
wait 10
tap door_motel_right
idle
tap door_room_club
idle
swipe left
idle
hold luk 2.5
wait 0.3
$typed
wait 1.1
lights on
tap door_motel_right
idle
tap door_motel_center
idle
lights on
tap door_room_2
idle
lights on
tap door_toy_train
idle
swipe left
idle
wait 0.5
swipe right
idle
wait 11.8
state
drawcalls
wait 1.5
state
drawcalls
SCRIPT

run chase.txt 1
run window.txt 1
run train.txt 2

# One line per drawcalls line: the scene and the bears it shows (kind:stage).
for t in chase window train; do
  awk -v run="$t" '
    /"ev":"state"/ {
      scene = $0; sub(/.*"scene":"/, "", scene); sub(/".*/, "", scene)
      bears = ""; s = $0
      while (match(s, /"kind":"[a-z]*","scene":"[a-z_0-9]*","stage":[0-9],"visible":true/)) {
        b = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
        k = b; sub(/"kind":"/, "", k); sub(/".*/, "", k)
        g = b; sub(/.*"stage":/, "", g); sub(/,.*/, "", g)
        bears = bears " " k ":" g
      }
    }
    /"ev":"drawcalls"/ {
      c = $0; sub(/.*"calls":/, "", c); sub(/[,}].*/, "", c)
      q = $0; sub(/.*"quads":/, "", q); sub(/[,}].*/, "", q)
      printf "%-7s %-14s bears:%-22s %3d calls %5d quads\n", run, scene, bears, c, q
    }' "$scratch/$t.txt.jsonl"
done | tee "$scratch/figures"
awk '{ for (i = 1; i <= NF; ++i) if ($(i + 1) == "calls" && $i > m) m = $i } END { print "most draw calls with a bear on screen: " m " (budget 20)" }' "$scratch/figures"
