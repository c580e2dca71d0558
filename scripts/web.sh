#!/usr/bin/env bash
# Builds Brindale for the browser (WebAssembly) as a folder of static files a web host serves:
# the sheet's own C++ over the page's elements (toolkit/web), and the page around it.
#
#   bash scripts/web.sh            the page in build-web/
#   bash scripts/web.sh --serve    the page, then serves build-web/ on 127.0.0.1 until stopped
#   bash scripts/web.sh --test     the page, then its tests in Chromium, Firefox ESR and WebKit
#                                  (BRINDALE_ENGINES picks fewer), the toolkit's cases on the
#                                  page among them
#   bash scripts/web.sh --qt-free-tests  only the plain C++ tests, built with emscripten and run
#                                  under node (the test command runs these)
#
# Everything here is built in a Debian 13 root that the script makes in the cache with mmdebstrap
# (scripts/debian13-root.sh), with Debian 13's emscripten (BRINDALE_CACHE, default
# ~/.cache/brindale). Nothing of Debian 13 is installed on the machine itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=page
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --qt-free-tests) mode=qt-free-tests ;;
  *) echo "usage: $0 [--serve | --test | --qt-free-tests]" >&2; exit 2 ;;
esac

cache=${BRINDALE_CACHE:-$HOME/.cache/brindale}
gtest_prefix=$cache/googletest-wasm-eh
jobs=${BRINDALE_JOBS:-$(nproc)}
page=$root/build-web
build=$root/build-web-program

log() { echo "web.sh: $*"; }

# shellcheck source=scripts/debian13-root.sh
source "$root/scripts/debian13-root.sh"

# GoogleTest from the source Debian 13 ships in googletest, built with the exceptions the tests
# that link it are built with (cmake/emscripten.cmake): $1 the compiler's flag, $2 the prefix.
# Built again whenever the root is made again.
build_gtest() {
  local exceptions=$1 prefix=$2
  local flags="$exceptions $(cat "$debian13_root/brindale-root-ready")"
  if [[ -f $prefix/gtest-ready && $(cat "$prefix/gtest-ready") == "$flags" ]]; then
    return
  fi
  rm -rf "$prefix" "$prefix-build"
  in_debian13 cmake -S /usr/src/googletest -B "$prefix-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$exceptions" -DCMAKE_EXE_LINKER_FLAGS="$exceptions" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON >/dev/null
  in_debian13 cmake --build "$prefix-build" --parallel "$jobs" >/dev/null
  in_debian13 cmake --install "$prefix-build" >/dev/null
  echo "$flags" >"$prefix/gtest-ready"
}

# The value, recalculation and state codec tests, built with the emscripten the page is built
# with and run under the root's node.
qt_free_tests() {
  build_gtest -fwasm-exceptions "$gtest_prefix"
  local dir=$root/build-web-tests
  # A tree configured against another GoogleTest (one built with other exceptions) starts anew.
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q "$gtest_prefix/" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  in_debian13 cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" -DCMAKE_PREFIX_PATH="$gtest_prefix" \
    -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON >/dev/null
  in_debian13 cmake --build "$dir" --parallel "$jobs"
  in_debian13 ctest --test-dir "$dir" --output-on-failure --timeout 300
}

mkdir -p "$cache"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if [[ $mode == qt-free-tests ]]; then
  bash "$root/scripts/install-deps.sh" web-tests
  make_debian13_root
  qt_free_tests
  exit 0
fi
bash "$root/scripts/install-deps.sh" web
make_debian13_root

# Brindale drawn with the page's own elements: the sheet's C++ over toolkit/web, no Qt, built
# for size: the download is what a phone waits for.
build_page() {
  in_debian13 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DBRINDALE_WERROR=ON >/dev/null
  in_debian13 cmake --build "$build" --parallel "$jobs" --target brindale
  rm -rf "$page"
  in_debian13 cmake --install "$build" --prefix "$page" >/dev/null
  # The sheet's faces are the very files the desktop draws it in (Debian 12's Liberation Sans),
  # cut to what the page can show; Debian's python, which has fontTools.
  /usr/bin/python3 "$root/scripts/subset-font.py" "$page/fonts" >/dev/null
  # The sheet's picture at one pixel to one: the desktop's own bitmap, its colour key made
  # transparent (the picture at twice the size is installed as it is).
  /usr/bin/python3 "$root/scripts/bitmap-to-png.py" "$root/calculator/resources/logo.bmp" "$page/logo.png"
  name_the_files
}

# The service worker keeps every file of the page, under a name that changes whenever any of
# them does: a new version is then a new worker, which browsers fetch at the next visit. The
# large icon is left to the browser that installs the page, which fetches it then: kept, it
# would be a third of what a first visit downloads.
name_the_files() {
  local all files version
  all=$(cd "$page" && find . -type f ! -name service-worker.js | sed 's|^\./||' | sort)
  files=$(grep -vx 'icons/512.png' <<<"$all")
  version=brindale-$(cd "$page" && sha256sum $all | sha256sum | cut -c1-16)
  local list="'./'"
  for f in $files; do
    list+=", '$f'"
  done
  sed -i -e "s|@BRINDALE_PAGE_VERSION@|$version|" -e "s|/\* @BRINDALE_PAGE_FILES@ \*/ \[\]|[$list]|" "$page/service-worker.js"
  log "$page: $(du -sk "$page" | cut -f1) KiB in $(wc -w <<<"$all") files, version $version"
}

# The toolkit's cases and the real sheet over the page's elements, for a test page in which a
# browser's driver plays the user (tests/web/toolkit_cases_on_the_page.js). They pause for each
# action in Asyncify, which cannot unwind through WebAssembly's own exceptions: this tree and
# its GoogleTest take emscripten's exceptions through JavaScript.
build_page_cases() {
  local gtest=$cache/googletest-js-eh dir=$root/build-web-cases
  build_gtest -fexceptions "$gtest"
  in_debian13 cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$gtest" -DCMAKE_PREFIX_PATH="$gtest" -DBRINDALE_WEB_EXCEPTIONS=javascript \
    -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON >/dev/null
  in_debian13 cmake --build "$dir" --parallel "$jobs" --target toolkit_page_cases
}

started=$SECONDS
build_page
log "Brindale built for the browser in $((SECONDS - started)) s"

case $mode in
  serve)
    log "serving $page; stop with Ctrl+C"
    exec python3 "$root/scripts/serve-web.py" "$page" "${BRINDALE_WEB_PORT:-8080}"
    ;;
  test)
    started=$SECONDS
    build_page_cases
    log "the toolkit's cases for the page built in $((SECONDS - started)) s"
    BRINDALE_PAGE_CASES=$root/build-web-cases/tests bash "$root/tests/web/run_browser_tests.sh" "$page" "$cache"
    ;;
esac
