#!/usr/bin/env bash
# Contact sheets of the art sources for eyeballing: every SVG of each atlas folder rasterised and
# laid out with its name, on a mid grey and on the theme colours, plus fruits at 64 px.
#   tools/atlas/contact_sheet.sh [outDir]     (default build/art-sheets)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/art-sheets}
font=$(fc-match -f "%{file}" sans 2>/dev/null || true)
mkdir -p "$out/raster"
for dir in assets/art/src/*/; do
  atlas=$(basename "$dir")
  files=()
  for svg in "$dir"*.svg; do
    [ -e "$svg" ] || continue
    name=$(basename "$svg" .svg)
    png="$out/raster/${atlas}_${name}.png"
    rsvg-convert --format=png --output="$png" "$svg"
    files+=("$png")
  done
  [ ${#files[@]} -gt 0 ] || continue
  tile=256
  case $atlas in Theme_* | Loading) tile=480 ;; esac
  montage "${files[@]}" -font "$font" -background '#8a8a8a' -fill white -pointsize 14 -set label '%t' \
    -geometry "${tile}x${tile}>+6+6" -tile 6x "$out/$atlas.png"
done
if compgen -G "assets/art/src/Fruits/*.svg" >/dev/null; then
  small=()
  for svg in assets/art/src/Fruits/*.svg; do
    png="$out/raster/small_$(basename "$svg" .svg).png"
    rsvg-convert --format=png --width=64 --height=64 --output="$png" "$svg"
    small+=("$png")
  done
  for bg in '#f6e7cf' '#3a7a4a' '#9fd3ee' '#2a1640'; do
    montage "${small[@]}" -background "$bg" -geometry 64x64+4+4 -tile 8x "$out/fruits64_${bg#\#}.png"
  done
  # Silhouettes only: every fruit in one flat colour, to check kinds differ by outline alone.
  sil=()
  for p in "${small[@]}"; do
    s="${p%.png}_sil.png"
    convert "$p" -alpha extract -background black -alpha shape "$s"
    sil+=("$s")
  done
  montage "${sil[@]}" -background white -geometry 64x64+4+4 -tile 8x "$out/fruits_silhouette.png"
fi
echo "sheets in $out"
