#!/usr/bin/env bash
# The page as a phone on a slow mobile link meets it, beside the plain form of the same controls
# (bench/plain_form.py, made from the layout table), with the sheet's web fonts and without any:
# in Chromium, with the link and processor
# throttled, the time to the sheet ready on a first and a later visit and what a first visit
# transfers (bench/web_throttled.js); then Lighthouse's mobile and desktop presets: performance,
# accessibility and best practices, and the largest contentful paint (bench/lighthouse.js). It reports, and
# fails only when something could not be measured.
# Usage: bench/web_throttled.sh [RUNS] [LIGHTHOUSE_RUNS]    (5 and 3 by default)
#   BRINDALE_WEB_PAGE  the built page to measure (build-web/, what bash scripts/web.sh builds)
#   (after bash scripts/web.sh, and one --test, which installs puppeteer-core and Lighthouse)
set -euo pipefail
cd "$(dirname "$0")/.."
page=${BRINDALE_WEB_PAGE:-build-web}
tools=${BRINDALE_CACHE:-$HOME/.cache/brindale}/web-test-tools
[[ -f $page/index.html ]] || { echo "web_throttled.sh: no $page; run bash scripts/web.sh first" >&2; exit 1; }
[[ -d $tools/node_modules/lighthouse ]] ||
  { echo "web_throttled.sh: no Lighthouse in $tools; run bash scripts/web.sh --test first" >&2; exit 1; }

# Debian's own python, which has Debian's fontTools (scripts/install-deps.sh web).
/usr/bin/python3 bench/plain_form.py build-plain-form
/usr/bin/python3 bench/plain_form.py --system-font build-plain-form-system-font

for p in "$page" build-plain-form build-plain-form-system-font; do
  NODE_PATH=$tools/node_modules node bench/web_throttled.js "$p" "${1:-5}"
  for preset in mobile desktop; do
    NODE_PATH=$tools/node_modules node bench/lighthouse.js "$p" "${2:-3}" "$preset"
  done
done
