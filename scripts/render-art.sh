#!/usr/bin/env bash
# Redraws the committed PNGs from their SVG sources: the icon for each size of the menu's icon
# theme, and the logo at twice its size for high-density screens. Run after editing an SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh art
icons=calculator/packaging/icons
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/io.github.brindale.Brindale.svg" -o "$icons/$size.png"
done
rsvg-convert -w 306 -h 94 calculator/resources/logo.svg -o calculator/resources/logo@2x.png
