#!/usr/bin/env bash
# Builds Brindale for the browser (WebAssembly) as a folder of static files a web host serves.
#
#   bash scripts/web.sh            the page in build-web/
#   bash scripts/web.sh --serve    the page, then serves build-web/ on 127.0.0.1 until stopped
#   bash scripts/web.sh --test     the page, then the tests in headless Chromium
#   bash scripts/web.sh --qt-only  only Qt for WebAssembly (the long part)
#   bash scripts/web.sh --qt-free-tests  only the Qt-free code's tests, built with emscripten and
#                                  run under node (the test command runs these)
#
# Everything here is built in a Debian 13 root that the script makes in the cache with mmdebstrap
# (scripts/debian13-root.sh), with Debian 13's emscripten: Qt 6.8 for WebAssembly, once, from
# Debian 13's own qt6-base source with its host Qt of the same version for moc and rcc, into
# the cache beside the Windows Qt (BRINDALE_CACHE, default ~/.cache/brindale); later runs reuse
# it and only rebuild Brindale. Nothing of Debian 13 is installed on the machine itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=page
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --qt-only) mode=qt ;;
  --qt-free-tests) mode=qt-free-tests ;;
  *) echo "usage: $0 [--serve | --test | --qt-only | --qt-free-tests]" >&2; exit 2 ;;
esac

cache=${BRINDALE_CACHE:-$HOME/.cache/brindale}
qt_version=6.8.2
qt_prefix=$cache/qt-$qt_version-wasm
gtest_prefix=$cache/googletest-wasm-eh
jobs=${BRINDALE_JOBS:-$(nproc)}
page=$root/build-web
build=$root/build-web-program

log() { echo "web.sh: $*"; }

# shellcheck source=scripts/debian13-root.sh
source "$root/scripts/debian13-root.sh"
# shellcheck source=scripts/emscripten-env.sh
source "$root/scripts/emscripten-env.sh"

# Qt Core, Gui and Widgets, static and single-threaded, with the WebAssembly platform plugin,
# built for size. Whatever the program does not use is off: in a static build every feature
# that Qt's own code refers to is downloaded with the page, used or not (style sheets, item
# views, the file dialog and the graphics view are the largest). Accessibility stays on: the
# platform plugin mirrors the sheet's accessible objects into the page for screen readers.
qt_options=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DBUILD_SHARED_LIBS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_accessibility=ON
  # OpenGL ES 2 stays on: the platform plugin does not compile without it, though a widgets
  # window draws into a 2D canvas and never asks for a WebGL context.
  -DFEATURE_opengles2=ON
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_openssl=OFF
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # Widgets the sheet and its two boxes never show.
  -DFEATURE_style_stylesheet=OFF -DFEATURE_style_windows=OFF -DFEATURE_itemviews=OFF
  -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_tablewidget=OFF
  -DFEATURE_commandlinkbutton=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_calendarwidget=OFF
  -DFEATURE_stackedwidget=OFF -DFEATURE_textbrowser=OFF -DFEATURE_splashscreen=OFF
  -DFEATURE_splitter=OFF -DFEATURE_formlayout=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_radiobutton=OFF
  -DFEATURE_spinbox=OFF -DFEATURE_tabbar=OFF -DFEATURE_tabwidget=OFF -DFEATURE_combobox=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_toolbox=OFF
  -DFEATURE_groupbox=OFF -DFEATURE_buttongroup=OFF -DFEATURE_dockwidget=OFF
  -DFEATURE_mdiarea=OFF -DFEATURE_statusbar=OFF -DFEATURE_mainwindow=OFF -DFEATURE_toolbar=OFF
  -DFEATURE_menubar=OFF -DFEATURE_toolbutton=OFF
  -DFEATURE_progressbar=OFF -DFEATURE_dial=OFF -DFEATURE_scroller=OFF -DFEATURE_graphicsview=OFF
  -DFEATURE_graphicseffect=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_rubberband=OFF
  -DFEATURE_statustip=OFF -DFEATURE_sizegrip=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_completer=OFF
  -DFEATURE_fscompleter=OFF -DFEATURE_undoview=OFF -DFEATURE_effects=OFF
  # Documents, images and models nothing of the program reads or writes.
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_pdf=OFF -DFEATURE_movie=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
  -DFEATURE_whatsthis=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
  -DFEATURE_filesystemmodel=OFF -DFEATURE_standarditemmodel=OFF -DFEATURE_systemtrayicon=OFF
  -DFEATURE_gestures=OFF -DFEATURE_commandlineparser=OFF
)

# Our changes to Qt, one file each with its reason (scripts/qt-web-patches). Applied once; a
# patch already in place is left as it is.
apply_qt_patches() {
  local src=$1 p
  for p in "$root"/scripts/qt-web-patches/*.patch; do
    if patch -d "$src" -p1 -R --dry-run -s -f <"$p" >/dev/null 2>&1; then
      continue
    fi
    log "patching Qt: $(basename "$p")"
    patch -d "$src" -p1 -N -s <"$p"
  done
}

# Debian 13's qt6-base source, unpacked with Debian's patches, fetched inside the root (whose
# apt has the deb-src entry), into the cache.
qt_source=$cache/src-debian13
fetch_qt_source() {
  if [[ -f $qt_source/qt-source-ready ]]; then
    return
  fi
  log "fetching Debian 13's qt6-base source"
  rm -rf "$qt_source"
  mkdir -p "$qt_source"
  in_debian13 bash -c "apt-get update -qq && cd '$qt_source' && apt-get source -qq qt6-base" >"$cache/qt-source.log" 2>&1 ||
    { tail -n 20 "$cache/qt-source.log" >&2; return 1; }
  touch "$qt_source/qt-source-ready"
}

qt_source_dir() {
  find "$qt_source" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1
}

# Built again whenever the options, the patches or the root's packages change.
qt_configuration() {
  { printf '%s\n' "${qt_options[@]}" "$(debian13_stamp)"; cat "$root"/scripts/qt-web-patches/*.patch; } |
    sha256sum | cut -c1-16
}

build_qt() {
  local configuration
  configuration=$(qt_configuration)
  if [[ -f $qt_prefix/qt-ready && $(cat "$qt_prefix/qt-ready") == "$configuration" ]]; then
    log "Qt $qt_version for WebAssembly found in $qt_prefix"
    return
  fi
  # While a change to Qt is being worked on, its build tree is rebuilt by hand; the Qt in the
  # cache is then taken as it is.
  if [[ -n ${BRINDALE_WEB_QT_AS_IS:-} && -f $qt_prefix/qt-ready ]]; then
    log "Qt $qt_version for WebAssembly in $qt_prefix taken as it is (BRINDALE_WEB_QT_AS_IS)"
    return
  fi
  # A source patched with other versions of the patches is fetched anew: a patch that changed
  # neither applies over its earlier version nor takes it back.
  local patches
  patches=$(cat "$root"/scripts/qt-web-patches/*.patch | sha256sum | cut -c1-16)
  if [[ -f $qt_source/qt-source-ready && $(cat "$qt_source/patches-applied" 2>/dev/null) != "$patches" ]]; then
    rm -f "$qt_source/qt-source-ready"
  fi
  fetch_qt_source
  local src qt_build=$cache/qt-build-wasm
  src=$(qt_source_dir)
  apply_qt_patches "$src"
  echo "$patches" >"$qt_source/patches-applied"
  log "building Qt $qt_version for WebAssembly from $src (log: $cache/qt-build-wasm.log)"
  local started=$SECONDS
  # The Qt already there stays usable until the new one is complete; Qt's CMake files find
  # their prefix wherever it is, so the new one is built beside it and then takes its place.
  rm -rf "$qt_build" "$qt_prefix.next"
  in_debian13 cmake -S "$src" -B "$qt_build" -G Ninja -DCMAKE_INSTALL_PREFIX="$qt_prefix.next" "${qt_options[@]}" \
    >"$cache/qt-build-wasm.log" 2>&1 || { tail -n 30 "$cache/qt-build-wasm.log" >&2; return 1; }
  # At the lowest priority: on a shared machine the long build takes only what is left over.
  in_debian13 nice -n 19 cmake --build "$qt_build" --parallel "$jobs" >>"$cache/qt-build-wasm.log" 2>&1 ||
    { tail -n 30 "$cache/qt-build-wasm.log" >&2; return 1; }
  in_debian13 cmake --install "$qt_build" >>"$cache/qt-build-wasm.log" 2>&1
  echo "$configuration" >"$qt_prefix.next/qt-ready"
  rm -rf "$qt_prefix"
  mv "$qt_prefix.next" "$qt_prefix"
  log "Qt for WebAssembly built in $(((SECONDS - started) / 60)) min"
}

# GoogleTest for the Qt-free tests, from the source Debian 13 ships in googletest, built with
# the exceptions the tests are built with (cmake/emscripten.cmake).
build_gtest() {
  local exceptions=-fwasm-exceptions
  local flags="$exceptions $(debian13_stamp)"
  if [[ -f $gtest_prefix/gtest-ready && $(cat "$gtest_prefix/gtest-ready") == "$flags" ]]; then
    return
  fi
  rm -rf "$gtest_prefix" "$cache/googletest-wasm-eh-build"
  in_debian13 cmake -S /usr/src/googletest -B "$cache/googletest-wasm-eh-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$exceptions" -DCMAKE_EXE_LINKER_FLAGS="$exceptions" \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON >/dev/null
  in_debian13 cmake --build "$cache/googletest-wasm-eh-build" --parallel "$jobs" >/dev/null
  in_debian13 cmake --install "$cache/googletest-wasm-eh-build" >/dev/null
  echo "$flags" >"$gtest_prefix/gtest-ready"
}

# The value, recalculation and state codec tests, built with the emscripten the page is built
# with and run under the root's node.
qt_free_tests() {
  build_gtest
  local dir=$root/build-web-tests
  in_debian13 cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" -DCMAKE_PREFIX_PATH="$gtest_prefix" \
    -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON >/dev/null
  in_debian13 cmake --build "$dir" --parallel "$jobs"
  in_debian13 ctest --test-dir "$dir" --output-on-failure --timeout 300
}

mkdir -p "$cache"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
emscripten_sdk "$cache/emsdk-debian13"
debian13_env=(EMSDK="$EMSDK")
if [[ $mode == qt-free-tests ]]; then
  bash "$root/scripts/install-deps.sh" web-tests
  make_debian13_root
  qt_free_tests
  exit 0
fi
bash "$root/scripts/install-deps.sh" web
make_debian13_root
if [[ ${BRINDALE_PAGE:-elements} == qt ]]; then
  build_qt
fi
[[ $mode == qt ]] && exit 0

# Brindale drawn with the page's own elements: no Qt, the sheet's C++ alone, built for size.
build_page_of_elements() {
  in_debian13 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBRINDALE_PAGE_ELEMENTS=ON -DBUILD_TESTING=OFF -DBRINDALE_WERROR=ON >/dev/null
  in_debian13 cmake --build "$build" --parallel "$jobs" --target brindale
  rm -rf "$page"
  in_debian13 cmake --install "$build" --prefix "$page" >/dev/null
  # The sheet's faces are the very files the desktop draws it in (Debian 12's Liberation Sans),
  # cut to what the page can show.
  /usr/bin/python3 "$root/scripts/subset-font.py" "$page/fonts" >/dev/null
  name_the_files
}

# Brindale against that Qt, built for size: the download is what a phone waits for.
build_program() {
  # Debian's Qt leaves its plugins out of a program unless asked: a static program needs its
  # platform plugin linked in. The sheet's faces are the very files the desktop draws it in
  # (Debian 12's Liberation Sans), so that every caption has the same size in both; Debian
  # 13's are another version.
  local fonts=$build/desktop-fonts
  mkdir -p "$fonts"
  cp /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
    /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf "$fonts/"
  in_debian13 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBRINDALE_LIBERATION_DIR="$fonts" -DBUILD_TESTING=OFF -DBRINDALE_WERROR=ON \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF >/dev/null
  in_debian13 cmake --build "$build" --parallel "$jobs" --target brindale
  rm -rf "$page"
  in_debian13 cmake --install "$build" --prefix "$page" >/dev/null
  name_the_files
}

# The service worker keeps every file of the page, under a name that changes whenever any of
# them does: a new version is then a new worker, which browsers fetch at the next visit.
name_the_files() {
  local files version
  files=$(cd "$page" && find . -type f ! -name service-worker.js | sed 's|^\./||' | sort)
  version=brindale-$(cd "$page" && sha256sum $files | sha256sum | cut -c1-16)
  local list="'./'"
  for f in $files; do
    list+=", '$f'"
  done
  sed -i -e "s|@BRINDALE_PAGE_VERSION@|$version|" -e "s|/\* @BRINDALE_PAGE_FILES@ \*/ \[\]|[$list]|" "$page/service-worker.js"
  log "$page: $(du -sk "$page" | cut -f1) KiB in $(wc -w <<<"$files") files, version $version"
}

started=$SECONDS
if [[ ${BRINDALE_PAGE:-elements} == qt ]]; then
  build_program
else
  build_page_of_elements
fi
log "Brindale built for the browser in $((SECONDS - started)) s"

case $mode in
  serve)
    log "serving $page; stop with Ctrl+C"
    exec python3 "$root/scripts/serve-web.py" "$page" "${BRINDALE_WEB_PORT:-8080}"
    ;;
  test)
    bash "$root/tests/web/run_browser_tests.sh" "$page" "$cache"
    ;;
esac
