#!/usr/bin/env bash
# Cross-builds Brindale for 64-bit Windows and packs it as a zip a user unpacks and runs, and as
# an installer made with NSIS.
#
#   bash scripts/windows.sh            the zip and the installer, in build-windows/
#   bash scripts/windows.sh --test     the zip and the installer, then the Qt-free tests, the
#                                      whole program from the zip, and the installer's install,
#                                      run and uninstall under Wine in a private X server
#   bash scripts/windows.sh --qt-only  only the Windows Qt (the long part)
#   bash scripts/windows.sh --qt-free-tests   only the tests that need no Qt, under Wine in a
#                                      private X server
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

# shellcheck source=scripts/qt-source.sh
source "$root/scripts/qt-source.sh"

# Qt Core, Gui, Widgets, PrintSupport and Network as DLLs, with the Windows platform plugin and
# the Windows, Windows Vista and Fusion styles. Everything the program does not use is off, to
# save build time; TLS is off, and with it the Schannel backend, whose plugin needs TLS.
# Pen-tablet events are off because Debian's source leaves out the tablet header the platform
# plugin includes; OpenGL is off as a whole input (the feature alone leaves dynamic OpenGL on).
# Direct2D stays on: without it Qt's print support cannot link against the DirectWrite font
# engine of Qt's own Gui (QWindowsFontEngineDirectWrite::createHFONT is left undefined).
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DBUILD_SHARED_LIBS=ON
  -DINPUT_opengl=no
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF
  -DFEATURE_tuiotouch=OFF
)

# Built again whenever the version, the options or the toolchain change: the ready file holds
# the stamp of what the Qt in the cache was built with.
qt_configuration() {
  { echo "$qt_version"; printf '%s\n' "${qt_options[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-16
}

build_qt() {
  local configuration
  configuration=$(qt_configuration)
  if [[ -f $qt_prefix/qt-ready && $(cat "$qt_prefix/qt-ready") == "$configuration" ]]; then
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
  # A build tree configured with other options would keep those it no longer names. The Qt
  # already there stays usable until the new one is complete; Qt's CMake files find their
  # prefix wherever it is, so the new one is built beside it and then takes its place.
  rm -rf "$qt_build" "$qt_prefix.next"
  cmake -S "$src" -B "$qt_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix.next" \
    "${qt_options[@]}" \
    >"$cache/qt-build.log" 2>&1
  # At the lowest priority: on a shared machine the long build takes only what is left over.
  nice -n 19 cmake --build "$qt_build" --parallel "$jobs" >>"$cache/qt-build.log" 2>&1
  cmake --install "$qt_build" >>"$cache/qt-build.log" 2>&1
  echo "$configuration" >"$qt_prefix.next/qt-ready"
  rm -rf "$qt_prefix"
  mv "$qt_prefix.next" "$qt_prefix"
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
  # It runs in an X server of its own, where the closer's test makes its windows.
  bash "$root/tests/e2e/with_xvfb.sh" bash -c '
    wineserver -p
    status=0
    wine cmd /c exit </dev/null >/dev/null 2>&1
    WINEPATH=$1 ctest --test-dir "$2" --output-on-failure --timeout 120 || status=$?
    wineserver -k
    exit "$status"' _ "$(mingw_runtime_dirs | paste -sd';')" "$dir"
}

version=$(sed -n 's/^project(Brindale VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package=brindale-$version-windows-x86_64
zip=$build/$package.zip

build_program() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --parallel "$jobs" --target brindale brindale_print close-brindale
}

# The program with every DLL and plugin it loads: Qt's, and the C++ run-time of mingw.
pack() {
  local stage=$build/zip/$package
  rm -rf "$build/zip"
  mkdir -p "$stage"/{platforms,styles}
  cp "$build/calculator/brindale.exe" "$stage/"
  x86_64-w64-mingw32-strip "$stage/brindale.exe"
  # The printing, which the program loads from beside itself at the first Print; it alone
  # imports Qt6PrintSupport.dll.
  cp "$build/calculator/brindale-print.dll" "$stage/"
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

installer=$build/$package-setup.exe

# The installer's File lines and the uninstaller's Delete lines, one for each file of a packed
# folder: the uninstaller removes what was installed and nothing the user put beside it.
installer_file_lists() {
  local stage=$1 dir file rel
  echo '!macro INSTALL_FILES'
  while read -r dir; do
    rel=${dir#"$stage"}
    echo "  SetOutPath \"\$INSTDIR${rel//\//\\}\""
    while read -r file; do
      echo "  File \"${file//\$/\$\$}\""
    done < <(find "$dir" -maxdepth 1 -type f | sort)
  done < <(find "$stage" -type d | sort)
  echo '!macroend'
  echo '!macro REMOVE_FILES'
  while read -r file; do
    rel=${file#"$stage"/}
    echo "  Delete \"\$INSTDIR\\${rel//\//\\}\""
  done < <(find "$stage" -type f | sort)
  # The deepest folder first; each goes only when empty.
  while read -r dir; do
    rel=${dir#"$stage"/}
    echo "  RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done < <(find "$stage" -mindepth 1 -type d | sort -r)
  echo '!macroend'
}

# The installer, made with NSIS from a packed folder: make_installer <folder> <version> <installer>.
make_installer() {
  local stage=$1 version=$2 out=$3 copyright publisher
  copyright=$(sed -n 's/^Copyright: *//p' "$root/calculator/packaging/copyright" | head -n1)
  publisher=$(sed 's/^[0-9, -]*//' <<<"$copyright")
  installer_file_lists "$stage" >"${out%.exe}-files.nsh"
  # The picture beside the last page: our icon on white, in the only form NSIS takes.
  convert -size 164x314 xc:white "$root/calculator/packaging/icons/128.png" -gravity center -composite \
    BMP3:"${out%.exe}-side.bmp"
  # What the installer and the uninstaller run to close a running copy; they carry it stripped.
  x86_64-w64-mingw32-strip -o "${out%.exe}-close-brindale.exe" "$build/calculator/close-brindale.exe"
  makensis -V2 -DVERSION="$version" -DPUBLISHER="$publisher" -DCOPYRIGHT="$copyright" \
    -DFILES="${out%.exe}-files.nsh" -DICON="$root/calculator/packaging/icons/brindale.ico" \
    -DSIDE_PICTURE="${out%.exe}-side.bmp" -DCLOSER="${out%.exe}-close-brindale.exe" -DOUTFILE="$out" \
    "$root/calculator/packaging/windows-installer.nsi"
  log "$out: $(du -k "$out" | cut -f1) KiB"
}

# A stand-in for an earlier version, for the test of installing over one: a small installer of
# version 0.0.1 with a file of its own, which the newer version must leave no trace of.
make_earlier_installer() {
  local stage=$build/earlier/brindale
  rm -rf "$build/earlier"
  mkdir -p "$stage"
  echo "Brindale 0.0.1" >"$stage/former-only.txt"
  make_installer "$stage" 0.0.1 "$build/earlier/brindale-0.0.1-setup.exe" >/dev/null
}

# A stand-in for a later version, for the test of installing over a running copy: this
# version's files, its program marked with bytes at its end (which Windows does not load), so
# that the test can tell the program put in place from the one that ran.
later_version=$(awk -F. -v OFS=. '{ $NF = $NF + 1; print }' <<<"$version")
make_later_installer() {
  local stage=$build/later/$package
  rm -rf "$build/later"
  mkdir -p "$build/later"
  cp -r "$build/zip/$package" "$stage"
  printf 'Brindale %s, a stand-in\n' "$later_version" >>"$stage/brindale.exe"
  make_installer "$stage" "$later_version" "$build/later/brindale-$later_version-setup.exe" >/dev/null
}

# The icon and the version that Explorer shows, read back from the exe the zip holds.
check_resources() {
  local exe=$1 scratch sizes details expected
  scratch=$(mktemp -d)
  wrestool -x -t 14 -o "$scratch/brindale.ico" "$exe" 2>/dev/null || true
  [[ -s $scratch/brindale.ico ]] || { echo "windows.sh: $exe carries no icon" >&2; return 1; }
  sizes=$(icotool -l "$scratch/brindale.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | paste -sd' ')
  if [[ $sizes != "16 24 32 48 256" ]]; then
    echo "windows.sh: the icon of $exe holds the sizes \"$sizes\", not 16 24 32 48 256" >&2
    return 1
  fi
  # Each image as drawn from our SVG.
  icotool -x -o "$scratch" "$scratch/brindale.ico"
  local image size
  for image in "$scratch"/brindale_*.png; do
    size=$(identify -format %w "$image")
    if [[ $(compare -metric AE "$image" "$root/calculator/packaging/icons/$size.png" null: 2>&1) != 0 ]]; then
      echo "windows.sh: the icon's $size-pixel image is not icons/$size.png" >&2
      return 1
    fi
  done
  # The version resource's strings, one a line, as "name=value".
  details=$(wrestool -x --raw -t 16 "$exe" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | sed '/^$/d' |
    awk 'match(prev, /(ProductName|FileDescription|FileVersion|ProductVersion|LegalCopyright|CompanyName)$/) {
           print substr(prev, RSTART) "=" $0 }
         { prev = $0 }')
  rm -rf "$scratch"
  for expected in "ProductName=Brindale" "FileVersion=$version" "ProductVersion=$version" \
    "LegalCopyright=Copyright © $(sed -n 's/^Copyright: *//p' "$root/calculator/packaging/copyright" | head -n1)"; do
    if ! grep -qxF "$expected" <<<"$details"; then
      echo "windows.sh: the version resource of $exe lacks $expected; it holds:" >&2
      echo "$details" >&2
      return 1
    fi
  done
  grep -q '^FileDescription=.' <<<"$details" || { echo "windows.sh: $exe has no file description" >&2; return 1; }
  log "$exe: icon of $sizes pixels, version $version"
}

if [[ $mode == test || $mode == qt-free-tests ]]; then
  qt_free_tests
  [[ $mode == test ]] || exit 0
fi

build_qt
started=$SECONDS
build_program
pack
check_resources "$build/zip/$package/brindale.exe"
make_installer "$build/zip/$package" "$version" "$installer"
log "Brindale built and packed in $((SECONDS - started)) s"

if [[ $mode == test ]]; then
  wine_prefix
  bash "$root/tests/e2e/with_xvfb.sh" bash "$root/tests/e2e/wine_e2e.sh" "$zip" "$build/wine-e2e.png"
  make_earlier_installer
  make_later_installer
  bash "$root/tests/e2e/with_xvfb.sh" bash "$root/tests/e2e/wine_install_test.sh" \
    "$installer" "$build/earlier/brindale-0.0.1-setup.exe" "$zip" "$version" \
    "$build/later/brindale-$later_version-setup.exe" "$build/later/$package" "$later_version"
fi
