#!/usr/bin/env bash
# Installs what is missing, lints the JavaScript, builds, and runs the tests: the value logic,
# the sheet under the offscreen platform (with a seeded monkey), the whole program in its own X
# server (typed into, and read through the accessibility bus as a screen reader reads it),
# printing through its own CUPS daemon and the Debian package; then the Qt-free code built at
# -O3 (for the warnings), built with a 128-bit long double, cross-built for Windows and run
# under Wine, built with emscripten and run under node, the page in Chromium, and built and
# tested again under AddressSanitizer and UndefinedBehaviorSanitizer; last, each fuzz target
# for a bounded time. The tests that need a display or a printer start and stop their own.
# Left out, for their time: the page in Firefox and WebKit (bash scripts/web.sh --test), and
# the Windows program itself, built with its Qt, run under Wine and installed by its installer
# (bash scripts/windows.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

# The project's JavaScript (the page, the emscripten libraries, the browser tests, the
# benchmarks), with ESLint's recommended rules: seconds, so first.
bash tests/lint/run_lint.sh

# Warnings are errors here, so the tree stays as clean as it is.
bash scripts/build.sh build -DBUILD_TESTING=ON -DBRINDALE_WERROR=ON
ctest --test-dir build --output-on-failure --timeout 300

# Some of GCC's warnings come from what the optimiser sees, and -O3 sees more than the -O2 above.
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_WERROR=ON \
  -DBRINDALE_BENCHMARKS=OFF

# Where long double is IEEE's 128-bit format (64-bit ARM, the browser's WebAssembly), the
# recalculation computes in Extended; GCC's -mlong-double-128 makes this machine such a
# processor, so the figures are checked against the desktop's here too.
bash scripts/build.sh build-ld128 -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-mlong-double-128
ctest --test-dir build-ld128 --output-on-failure --timeout 300

# The Windows file layer has code of its own; it needs no Windows Qt, and no display.
bash scripts/windows.sh --qt-free-tests

# The browser build's C++ library and arithmetic are LLVM's, not GCC's: the same code, built
# with emscripten, must give the same figures under node.
bash scripts/web.sh --qt-free-tests

# The page itself, the sheet drawn with the browser's own elements, in Chromium, with the
# desktop's sheet as its oracle, and the toolkit's cases on the page's elements, typed into with
# Chromium's own keys (bash scripts/web.sh --test runs Firefox and WebKit too).
BRINDALE_ENGINES=chromium bash scripts/web.sh --test

bash scripts/build.sh build-sanitize -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_SANITIZE=ON -DBRINDALE_WERROR=ON
ctest --test-dir build-sanitize --output-on-failure --timeout 300

CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_FUZZ=ON \
  -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON
ctest --test-dir build-fuzz --output-on-failure --timeout 600 -R '^fuzz\.'
