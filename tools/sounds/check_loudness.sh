#!/bin/sh
# Checks that every rendered clip sits within 3 dB of its category's RMS level
# (categories.txt; a recipe names its category in its CATEGORY line).
# usage: check_loudness.sh AUDIO_DIR   — prints a table, exits 1 on a miss.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
audio=${1:?usage: check_loudness.sh AUDIO_DIR}
tolerance=3
status=0
printf '%-10s %-7s %7s %7s\n' clip category target rms
for recipe in "$here"/recipes/[a-z]*.py; do
  name=$(basename "$recipe" .py)
  category=$(sed -n 's/^CATEGORY = "\(.*\)"/\1/p' "$recipe")
  target=$(awk -v c="$category" '$1 == c { print $2 }' "$here/categories.txt")
  clip="$audio/$name.ogg"
  if [ ! -f "$clip" ]; then
    echo "$name: missing $clip"
    status=1
    continue
  fi
  rms=$(sox "$clip" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
  verdict=$(awk -v r="$rms" -v t="$target" -v tol="$tolerance" \
    'BEGIN { d = r - t; if (d < 0) d = -d; print (d <= tol) ? "ok" : "OFF" }')
  printf '%-10s %-7s %7s %7s %s\n' "$name" "$category" "$target" "$rms" "$verdict"
  [ "$verdict" = ok ] || status=1
done
exit $status
