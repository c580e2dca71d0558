#!/usr/bin/env bash
# Cross-builds Brindale for 64-bit Windows and packs it as a zip a user unpacks and runs.
#
#   bash scripts/windows.sh            the zip, in build-windows/
#   bash scripts/windows.sh --test     the zip, then the Qt-free tests and the whole program
#                                      under Wine in a private X server
#   bash scripts/windows.sh --qt-only  only the Windows Qt (the long part)
#   bash scripts/windows.sh --qt-free-tests   only the tests that need no Qt, under Wine
#
# Qt for Windows is built once from Debian's own qt6-base source, with Debian's host Qt of the
# same version for moc, rcc and uic, into a cache outside the tree (BRINDALE_CACHE, default
# ~/.cache/brindale); later runs reuse it and only rebuild Brindale. Other caches there: the
# Windows GoogleTest and the Wine prefix the tests run in.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=zip
case "${1:-}" in
  "") ;;
  --test) mode=test ;;
  --qt-only) mode=qt ;;
  --qt-free-tests) mode=qt-free-tests ;;
  *) echo "usage: $0 [--test | --qt-only | --qt-free-tests]" >&2; exit 2 ;;
esac

cache=${BRINDALE_CACHE:-$HOME/.cache/brindale}
qt_version=6.4.2
qt_prefix=$cache/qt-$qt_version-mingw-x86_64
gtest_prefix=$cache/googletest-mingw-x86_64
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${BRINDALE_JOBS:-$(nproc)}
build=$root/build-windows
mingw_sysroot=/usr/x86_64-w64-mingw32

log() { echo "windows.sh: $*"; }

# Debian's qt6-base source, unpacked with Debian's patches, in the cache.
fetch_qt_source() {
  local src=$cache/src
  if [[ -f $src/qt-source-ready ]]; then
    return
  fi
  local list=/etc/apt/sources.list.d/brindale-deb-src.sources
  if [[ ! -f $list ]]; then
    log "adding a deb-src entry for bookworm main"
    cat >"$list" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update
  fi
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get source qt6-base)
  touch "$src/qt-source-ready"
}

qt_source_dir() {
  find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1
}

# Qt Core, Gui, Widgets, PrintSupport and Network as DLLs, with the Windows platform plugin and
# the Windows, Windows Vista and Fusion styles. Everything the program does not use is off, to
# save build time; TLS is off, and with it the Schannel backend, whose plugin needs TLS.
# Pen-tablet events are off because Debian's source leaves out the tablet header the platform
# plugin includes; OpenGL is off as a whole input (the feature alone leaves dynamic OpenGL on).
build_qt() {
  if [[ -f $qt_prefix/qt-ready ]]; then
    log "Windows Qt found in $qt_prefix"
    return
  fi
  fetch_qt_source
  # The Qt build keeps the toolchain file's path; a copy in the cache outlives this tree.
  cmp -s "$toolchain" "$cache/mingw-w64-x86_64.cmake" || cp "$toolchain" "$cache/mingw-w64-x86_64.cmake"
  local src qt_build=$cache/qt-build
  src=$(qt_source_dir)
  log "building Windows Qt $qt_version from $src (log: $cache/qt-build.log)"
  local started=$SECONDS
  cmake -S "$src" -B "$qt_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DBUILD_SHARED_LIBS=ON \
    -DINPUT_opengl=no \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_testlib=OFF -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF \
    -DFEATURE_tuiotouch=OFF \
    >>"$cache/qt-build.log" 2>&1
  # Direct2D stays on: without it Qt's print support cannot link against the DirectWrite font
  # engine of Qt's own Gui (QWindowsFontEngineDirectWrite::createHFONT is left undefined).
  # At the lowest priority: on a shared machine the long build takes only what is left over.
  nice -n 19 cmake --build "$qt_build" --parallel "$jobs" >>"$cache/qt-build.log" 2>&1
  cmake --install "$qt_build" >>"$cache/qt-build.log" 2>&1
  touch "$qt_prefix/qt-ready"
  log "Windows Qt built in $(((SECONDS - started) / 60)) min"
}

# GoogleTest for the Qt-free tests, from the source Debian ships in libgtest-dev.
build_gtest() {
  if [[ -f $gtest_prefix/gtest-ready ]]; then
    return
  fi
  cmake -S /usr/src/googletest -B "$cache/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$cache/googletest-build" --parallel "$jobs" >/dev/null
  cmake --install "$cache/googletest-build" >/dev/null
  touch "$gtest_prefix/gtest-ready"
}

mkdir -p "$cache"
if [[ $mode == qt-free-tests ]]; then
  bash "$root/scripts/install-deps.sh" windows-tests
else
  bash "$root/scripts/install-deps.sh" windows
fi
if [[ $mode == qt ]]; then
  build_qt
  exit 0
fi

export WINEPREFIX=$cache/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A Linux platform name would leave Qt for Windows without a platform.
unset QT_QPA_PLATFORM

# A Wine prefix of its own; a program started while the fresh prefix's server is still winding
# down never shows its window, hence the wait.
wine_prefix() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    log "making a Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
  fi
  wineserver -w
}

mingw_runtime_dirs() {
  dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
  echo "$mingw_sysroot/lib"
}

# The Qt-free value and state tests, cross-built and run under Wine.
qt_free_tests() {
  build_gtest
  local dir=$root/build-windows-tests
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" -DCMAKE_PREFIX_PATH="$gtest_prefix" \
    -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_BENCHMARKS=OFF -DBRINDALE_WERROR=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  wine_prefix
  # One Wine session for all the tests rather than one started, and waited for, per test. Its
  # helper processes start here, away from ctest's pipes, which they would otherwise hold open.
  # The session ends with the tests, passed or not: a server left behind would outlive the run.
  wineserver -p
  local status=0
  wine cmd /c exit </dev/null >/dev/null 2>&1
  WINEPATH=$(mingw_runtime_dirs | paste -sd';') ctest --test-dir "$dir" --output-on-failure --timeout 120 ||
    status=$?
  wineserver -k
  return "$status"
}

version=$(sed -n 's/^project(Brindale VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package=brindale-$version-windows-x86_64
zip=$build/$package.zip

build_program() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --parallel "$jobs" --target brindale
}

# The program with every DLL and plugin it loads: Qt's, and the C++ run-time of mingw.
pack() {
  local stage=$build/zip/$package
  rm -rf "$build/zip"
  mkdir -p "$stage"/{platforms,styles}
  cp "$build/calculator/brindale.exe" "$stage/"
  x86_64-w64-mingw32-strip "$stage/brindale.exe"
  cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets,PrintSupport}.dll "$stage/"
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  local d
  for d in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(mingw_runtime_dirs | while read -r dir; do [[ -f $dir/$d ]] && echo "$dir/$d"; done | head -n1)" "$stage/"
  done
  # The DLLs keep their symbol tables, which no user needs: a third of the download.
  find "$stage" -iname '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
  sed "s/@VERSION@/$version/g" "$root/calculator/packaging/windows-readme.txt" | sed 's/$/\r/' >"$stage/README.txt"
  check_imports "$stage"
  rm -f "$zip"
  (cd "$build/zip" && zip -qr9 "$zip" "$package")
  log "$zip: $(du -k "$zip" | cut -f1) KiB"
}

# Every DLL that a file in the zip imports is in the zip or is part of Windows.
check_imports() {
  local stage=$1 missing=0 file dll
  wine_prefix
  local system32=$WINEPREFIX/drive_c/windows/system32
  while read -r file; do
    while read -r dll; do
      # API sets (api-ms-win-*, ext-ms-win-*) name no file: the Windows loader maps them to
      # its own DLLs, as Wine does.
      [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
      if [[ -z $(find "$stage" "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]]; then
        echo "windows.sh: $file needs $dll, which is neither in the zip nor part of Windows" >&2
        missing=1
      fi
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done < <(find "$stage" -iname '*.exe' -o -iname '*.dll')
  ((missing == 0))
}

if [[ $mode == test || $mode == qt-free-tests ]]; then
  qt_free_tests
  [[ $mode == test ]] || exit 0
fi

build_qt
started=$SECONDS
build_program
pack
log "Brindale built and packed in $((SECONDS - started)) s"

if [[ $mode == test ]]; then
  wine_prefix
  bash "$root/tests/e2e/with_xvfb.sh" bash "$root/tests/e2e/wine_e2e.sh" "$zip" "$build/wine-e2e.png"
fi
