#!/bin/sh
# The web build's WebP twin of one picture of the resource folder.
#   web_picture.sh RSVG CONVERT SOURCE.svg BUILT.png|BUILT.jpg OUTPUT.webp
# Browsers decode WebP themselves (the web build hands every picture to the
# browser's decoders), and it is smaller at the same look:
# - a backdrop (BUILT.jpg) is rendered again from its SVG at the same size,
#   flattened on black as the JPEG is, and encoded lossy at quality 80: on
#   the game's backdrops that is as close to the full render as the JPEG at
#   65 (PSNR 38-42 dB either way) at about two thirds of the JPEG's gzipped
#   bytes;
# - any other picture (BUILT.png) is the same pixels, losslessly: about a
#   tenth smaller than the pngquant and advpng PNG.
# The web build packs a twin only where it is smaller than the picture it
# stands for. Every step is deterministic, so a rebuild gives the same bytes.
set -eu
rsvg=$1 convert=$2 src=$3 built=$4 out=$5

mkdir -p "$(dirname "$out")"
tmp="$out.tmp.png"
trap 'rm -f "$tmp" "$out.tmp.webp"' EXIT
case "$built" in
  *.jpg)
    size=$("$convert" "$built" -format '%w %h' info:)
    w=${size% *} h=${size#* }
    "$rsvg" --width="$w" --height="$h" --format=png --output="$tmp" "$src"
    "$convert" "$tmp" -background black -flatten -strip \
      -define webp:method=6 -quality 80 "$out.tmp.webp"
    ;;
  *.png)
    "$convert" "$built" -strip -define webp:lossless=true -define webp:method=4 -quality 100 "$out.tmp.webp"
    ;;
  *)
    echo "$built: a picture ends in .png or .jpg" >&2
    exit 1
    ;;
esac
mv "$out.tmp.webp" "$out"
