#!/bin/sh
# Renders the PNG icons from the SVG, for the sizes the desktop asks for.
# Run by hand after changing packaging/ru.vitogram.Vitogram.svg, and commit
# the results: Qt loads theme icons from PNG files only (it has no SVG image
# support here), and the build does not need rsvg-convert (Debian package
# librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "${size}x${size}/ru.vitogram.Vitogram.png" ../ru.vitogram.Vitogram.svg
done
