#!/bin/sh
# Renders one SVG picture into the resource folder.
#   render_picture.sh RSVG PNGQUANT CONVERT SOURCE.svg OUTPUT.png|OUTPUT.jpg
# The SVG's width and height (whole pixels) are its drawn size on a 1920x1080
# screen. Phones with OpenGL ES 2 guarantee no texture above 2048 pixels, so a
# larger picture (a side's bleed backdrop is 2520x1440) is rendered scaled down
# to fit 2048 and its sprite sets its size in units instead of pixels / 150.
# A .jpg output is flattened and encoded at quality 82; a .png output is
# quantised by pngquant when that keeps quality 60-90 and saves at least a
# tenth of the bytes (glows with long alpha ramps keep their full colour).
# Every step is deterministic, so a rebuild gives byte-identical files.
set -eu
# Ninja already runs one render per core; pngquant's own OpenMP threads would
# only spin against each other (five times slower here, same bytes).
export OMP_NUM_THREADS=1

rsvg=$1 pngquant=$2 convert=$3 src=$4 out=$5
max_side=2048

# The root element's attributes, whatever the line breaks inside the tag.
root=$(tr '\n\r\t' '   ' <"$src" | sed -n 's/.*\(<svg[^>]*>\).*/\1/p' | head -n 1)
attr() {
  printf '%s' "$root" | sed -n "s/.*[[:space:]]$1=\"\([0-9][0-9]*\)\(px\)\{0,1\}\".*/\1/p"
}
w=$(attr width)
h=$(attr height)
if [ -z "$w" ] || [ -z "$h" ]; then
  echo "$src: the <svg> element needs width and height in whole pixels" >&2
  exit 1
fi
if [ "$w" -gt "$max_side" ] || [ "$h" -gt "$max_side" ]; then
  if [ "$w" -ge "$h" ]; then
    h=$(( (h * max_side + w / 2) / w )); w=$max_side
  else
    w=$(( (w * max_side + h / 2) / h )); h=$max_side
  fi
fi

mkdir -p "$(dirname "$out")"
tmp="$out.tmp.png"
quant="$out.quant.png"
trap 'rm -f "$tmp" "$quant" "$out.tmp.jpg"' EXIT
"$rsvg" --width="$w" --height="$h" --format=png --output="$tmp" "$src"

case "$out" in
  *.jpg)
    "$convert" "$tmp" -background black -flatten -strip -sampling-factor 2x2 \
      -interlace none -quality 82 "$out.tmp.jpg"
    mv "$out.tmp.jpg" "$out"
    ;;
  *.png)
    # Exit status 98/99 (not smaller, quality too low) just keeps the original.
    if "$pngquant" --quality=60-90 --speed=3 --strip --skip-if-larger --force \
        --output "$quant" -- "$tmp" 2>/dev/null; then
      full=$(wc -c <"$tmp")
      small=$(wc -c <"$quant")
      if [ $((small * 10)) -le $((full * 9)) ]; then
        mv "$quant" "$tmp"
      fi
    fi
    mv "$tmp" "$out"
    ;;
  *)
    echo "$out: the output must end in .png or .jpg" >&2
    exit 1
    ;;
esac
