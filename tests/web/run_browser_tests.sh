#!/usr/bin/env bash
# Runs the browser tests against a built page, in Chromium, Firefox ESR and WebKitGTK's
# MiniBrowser one after the other; fails if any engine fails.
# Usage: [BRINDALE_ENGINES="firefox webkit"] run_browser_tests.sh PAGE CACHE [NAME...]
#   PAGE   the built page (build-web/)
#   CACHE  where puppeteer-core is installed, from the lock file beside this script
#   BRINDALE_ENGINES  the engines to run, of chromium, firefox and webkit; all three by default
# Builds what the tests compare the page with: the desktop's fresh sheet and the picture of its
# window (tests/web/desktop_sheet, on the offscreen platform), the desktop's own writer and
# reader of the sheet's file (tests/web/desktop_copy) and the recalculation's worked examples.
# Screenshots and the printout are left in build-web-test-artifacts/ENGINE/.
# With BRINDALE_PAGE_CASES naming where the toolkit's cases for the page were built
# (toolkit_page_cases.js and .wasm, by scripts/web.sh --test), they run after the tests, in the
# same engines, unless NAMEs pick some of the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
page=$(realpath "$1")
cache=$2
shift 2

# The driver, and only the driver: puppeteer-core fetches no browser; Debian's chromium and
# firefox-esr are used. WebKit is driven by WebKitWebDriver from Debian, with no package of npm.
tools=$cache/web-test-tools
if ! cmp -s "$here/package-lock.json" "$tools/package-lock.json" || [[ ! -d $tools/node_modules ]]; then
  rm -rf "$tools"
  mkdir -p "$tools"
  cp "$here/package.json" "$here/package-lock.json" "$tools/"
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

desktop=$root/build-web-desktop
cmake -S "$root" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DBRINDALE_BENCHMARKS=OFF >/dev/null
cmake --build "$desktop" --parallel "$(nproc)" --target desktop_sheet desktop_copy >/dev/null
QT_QPA_PLATFORM=offscreen "$desktop/tests/desktop_sheet" "$scratch/desktop-sheet.png" >"$scratch/desktop-sheet.json"
g++ -std=c++20 -I"$root" "$here/worked_examples_json.cpp" -o "$scratch/worked_examples_json"
"$scratch/worked_examples_json" >"$scratch/worked-examples.json"

status=0
BRINDALE_DESKTOP_COPY=$desktop/tests/desktop_copy BRINDALE_DESKTOP_SHEET_IMAGE=$scratch/desktop-sheet.png NODE_PATH=$tools/node_modules node "$here/browser_test.js" \
  "$page" "$scratch/desktop-sheet.json" "$scratch/worked-examples.json" "$root/build-web-test-artifacts" "$@" ||
  status=1

# The cases that fail on today's page, by engine (* for every one), with what they show: each
# runs and is reported, and fails nothing, until the page passes it.
known_failures=(
  # Firefox is driven to paste with Shift+Insert alone, and Shift is a key, which holds the
  # rewrite of a paste before any key back ("12.7", not "13"): the driver's, not the page's.
  'firefox:Page/ToolkitCases.APasteIsOneEditPastTheKeyStepsAndTypedTextInOnePieceIsScreened/*'
)
if [[ -n ${BRINDALE_PAGE_CASES:-} && $# -eq 0 ]]; then
  NODE_PATH=$tools/node_modules node "$here/toolkit_cases_on_the_page.js" "$BRINDALE_PAGE_CASES" "$page" \
    "${known_failures[@]/#/--known-failure=}" || status=1
fi
exit $status
