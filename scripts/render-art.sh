#!/usr/bin/env bash
# Redraws the committed pictures from their SVG sources: the icon for each size of the menu's icon
# theme and of the browser page, the same icon packed as the Windows program's .ico, and the logo
# at twice its size for high-density screens. Run after editing an SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh art
icons=calculator/packaging/icons
# 192 and 512 are the browser page's icons (its web app manifest asks for those two).
for size in 16 24 32 48 64 128 192 256 512; do
  rsvg-convert -w "$size" -h "$size" "$icons/io.github.brindale.Brindale.svg" -o "$icons/$size.png"
done
# Committed rather than made at build time, as the PNGs are, so that building the Windows program
# needs only the compiler's own tools. The 256-pixel image stays PNG inside the .ico, as Windows
# expects of that size; the small ones become bitmaps, which every part of Windows reads.
icotool -c -o "$icons/brindale.ico" "$icons"/{16,24,32,48}.png -r "$icons/256.png"
rsvg-convert -w 306 -h 94 calculator/resources/logo.svg -o calculator/resources/logo@2x.png
