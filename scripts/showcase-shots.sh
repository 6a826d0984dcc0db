#!/usr/bin/env bash
# Screenshots of the renderer's showcase scene (sort order, mirroring, tint,
# fitted text in Latin and Cyrillic, particles, a half pie chart) under the
# outdoor and indoor lens, night vision and lightning. Needs a built tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-showcase-shots}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for entry in "$build"/assets/*; do ln -s "$(realpath "$entry")" "$tmp/$(basename "$entry")"; done
rm -f "$tmp/Scenes"; mkdir -p "$tmp/Scenes"
for entry in "$build"/assets/Scenes/*; do ln -s "$(realpath "$entry")" "$tmp/Scenes/$(basename "$entry")"; done
rm -f "$tmp/Scenes/Level.json"; cp tests/data/showcase/Level.json "$tmp/Scenes/Level.json"
cat > "$tmp/script.txt" <<'SCRIPT'
wait 1
shot showcase_outdoor
lens -1
shot showcase_indoor
lens 0.5
look night
frames 2
shot showcase_night
look flash
frames 2
shot showcase_flash
SCRIPT
"$build"/src/nightwatch --headless --size 1920x1080 --assets "$tmp" --data "$tmp/data" --script "$tmp/script.txt" --shots "$out"
echo "wrote $out/showcase_*.png"
