#!/usr/bin/env bash
# What FreeType rasterises as a program starts and paints its window: run in an X server of its
# own (tests/e2e/with_xvfb.sh), with bench/glyph_census.cpp preloaded, for a few seconds.
#   bash tests/e2e/with_xvfb.sh bash bench/glyph_census.sh build/bench/libglyph_census.so build/calculator/brindale
set -euo pipefail
census_lib=$(realpath "$1")
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A state folder of its own: the first start, no sheet to restore.
TEMP=$scratch BRINDALE_GLYPH_CENSUS=$scratch/census LD_PRELOAD=$census_lib "$program" &
pid=$!
sleep "${GLYPH_CENSUS_SECONDS:-3}"
kill "$pid"
wait "$pid" 2>/dev/null || true
awk -F'\t' '
  $1 == "metrics" { metrics++ }
  $1 == "raster" {
    rasters++; glyph = $2 " " $3 " " $4
    glyphs[glyph] = 1; placed[glyph " " $5] = 1
    # The same bitmap at another offset: the same ink, a whole pixel over (or a space).
    if ((glyph " " $6) in bitmaps) same++; else bitmaps[glyph " " $6] = 1
  }
  END {
    n = 0; for (g in glyphs) n++
    p = 0; for (g in placed) p++
    printf "loaded for metrics alone %d; rasterised %d: %d glyphs (face, size, index) at %d offsets in all, %d of them a bitmap already made\n", metrics, rasters, n, p, same
  }' "$scratch/census"
