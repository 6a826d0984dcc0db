#!/usr/bin/env bash
# Phone-sized screenshots (844 x 390 CSS pixels at 3x: 2532 x 1170) into DIR
# (default docs/shots/phone): the headless driver's (menu, letter, yard with
# its door labels, phone up) and the web build's in Chromium (menu, yard,
# phone up, the pause prompt). Needs build/ and build-web/site/.
#   scripts/phone-shots.sh [DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$repo/docs/shots/phone}")
site=${NW_WEB_BUILD:-$repo/build-web}/site
mkdir -p "$out"
data=$(mktemp -d)
shots=$data/shots
trap 'rm -rf "$data"' EXIT
"$repo/build/src/nightwatch" --headless --seed 1 --data "$data" --size 2532x1170 --shots "$shots" \
  --script "$repo/scripts/phone_shots.txt" --trace "$data/trace.jsonl"

source "$repo/scripts/lib/local-server.sh"
serve_locally "$site"
if [ ! -d "$repo/tests/web/node_modules/playwright-core" ]; then
  (cd "$repo/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node "$repo/scripts/phone-shots.mjs" "$url" "$shots"
for png in "$shots"/*.png; do
  if command -v convert >/dev/null; then
    convert "$png" -quality 78 "$out/$(basename "$png" .png).jpg"
  else
    cp "$png" "$out/"
  fi
done
rm -rf "$data"
echo "screenshots in $out"
