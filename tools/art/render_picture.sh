#!/bin/sh
# Renders one SVG picture into the resource folder.
#   render_picture.sh RSVG PNGQUANT CONVERT ADVPNG SOURCE.svg OUTPUT.png|OUTPUT.jpg
# The SVG's width and height (whole pixels) are its drawn size on a 1920x1080
# screen, 150 px per unit. A picture larger than a texture may be (phones
# with OpenGL ES 2 guarantee 2048) can only be a backdrop that bleeds past
# the screen, whose sprite sets its size in units instead of pixels / 150, so
# its pixel size is free: it is rendered at 100 px per unit (a side's 2520x1440
# backdrop becomes 1680x960). The web canvas is at most 1920x1080, and a
# 20:9 phone shows the 7.2-unit height in about 890 pixels (123 per unit), so
# that is a fifth of upscaling that the lens pass's resampling and film grain
# hide, for three quarters of the bytes of a 2048-wide backdrop.
# A .jpg output is flattened and encoded at quality 65, 4:2:0, baseline: on
# the dark, flat backdrops a phone shows no difference from 82 at two thirds
# of the bytes, and progressive files come out larger here.
# A .png output is quantised by pngquant when that keeps quality 60-90 and
# saves at least a tenth of the bytes (glows with long alpha ramps keep their
# full colour), then its deflate stream is recompressed by advpng (8% smaller,
# the same pixels). An SVG whose root element has data-colors="N" is
# quantised to N colours without dithering instead: for noise, where dither
# only adds bytes and no visible smoothness.
# Every step is deterministic, so a rebuild gives byte-identical files.
set -eu
# Ninja already runs one render per core; pngquant's own OpenMP threads would
# only spin against each other (five times slower here, same bytes).
export OMP_NUM_THREADS=1

rsvg=$1 pngquant=$2 convert=$3 advpng=$4 src=$5 out=$6
max_side=2048
backdrop_px_per_unit=100

# The root element's attributes, whatever the line breaks inside the tag.
root=$(tr '\n\r\t' '   ' <"$src" | sed -n 's/.*\(<svg[^>]*>\).*/\1/p' | head -n 1)
attr() {
  printf '%s' "$root" | sed -n "s/.*[[:space:]]$1=\"\([0-9][0-9]*\)\(px\)\{0,1\}\".*/\1/p"
}
w=$(attr width)
h=$(attr height)
colors=$(attr data-colors)
if [ -z "$w" ] || [ -z "$h" ]; then
  echo "$src: the <svg> element needs width and height in whole pixels" >&2
  exit 1
fi
if [ "$w" -gt "$max_side" ] || [ "$h" -gt "$max_side" ]; then
  w=$(( w * backdrop_px_per_unit / 150 ))
  h=$(( h * backdrop_px_per_unit / 150 ))
  if [ "$w" -gt "$max_side" ] || [ "$h" -gt "$max_side" ]; then
    if [ "$w" -ge "$h" ]; then
      h=$(( (h * max_side + w / 2) / w )); w=$max_side
    else
      w=$(( (w * max_side + h / 2) / h )); h=$max_side
    fi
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
      -interlace none -quality 65 "$out.tmp.jpg"
    mv "$out.tmp.jpg" "$out"
    ;;
  *.png)
    if [ -n "$colors" ]; then
      "$pngquant" "$colors" --nofs --speed=1 --strip --force --output "$quant" -- "$tmp"
      mv "$quant" "$tmp"
    # Exit status 98/99 (not smaller, quality too low) just keeps the original.
    elif "$pngquant" --quality=60-90 --speed=3 --strip --skip-if-larger --force \
        --output "$quant" -- "$tmp" 2>/dev/null; then
      full=$(wc -c <"$tmp")
      small=$(wc -c <"$quant")
      if [ $((small * 10)) -le $((full * 9)) ]; then
        mv "$quant" "$tmp"
      fi
    fi
    "$advpng" --quiet --recompress --shrink-normal "$tmp"
    mv "$tmp" "$out"
    ;;
  *)
    echo "$out: the output must end in .png or .jpg" >&2
    exit 1
    ;;
esac
