#!/usr/bin/env bash
# Installs the Debian packages Brindale needs. Usage: install-deps.sh run|test|art|windows|windows-tests|web|web-tests
#   run:     building and running the calculator, nothing more
#   test:    that, and every tool the tests use, the Qt-free tests under Wine and the
#            JavaScript linter among them
#   art:     the SVG renderer and icon packer that redraw the committed icons and logo
#            (scripts/render-art.sh)
#   windows: cross-building the Windows zip and installer and testing them under Wine
#            (scripts/windows.sh)
#   windows-tests: only the tests that need no Windows Qt, under Wine (windows.sh --qt-free-tests)
#   web:     building the page for the browser and testing it in Chromium, Firefox and WebKit (scripts/web.sh)
#   web-tests: only the Qt-free tests built with Debian 13's emscripten, under node (web.sh --qt-free-tests)
# Only what is missing is installed, so a second run costs one dpkg query: no apt, no sudo.
# apt-get runs directly as root, through sudo otherwise.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libcups2-dev
  fonts-liberation fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev
  xvfb xauth xdotool openbox wmctrl x11-utils
  cups cups-client cups-bsd poppler-utils
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
  dbus at-spi2-core gir1.2-atspi-2.0 python3-gi python3-fonttools python3-brotli
)
# The Qt-free tests under Wine need these besides cmake, ninja-build and libgtest-dev; the
# closer's test makes windows, in an X server of its own with a window manager.
windows_test_packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb openbox wmctrl)
# The Qt-free tests built with emscripten and run under node: both come from Debian 13, in a
# root that mmdebstrap makes in the cache (scripts/debian13-root.sh).
web_test_packages=(mmdebstrap)
# The JavaScript linter (tests/lint/run_lint.sh) runs under node; npm installs it into the cache.
lint_packages=(nodejs)
# The page is built in that root; the desktop sheet it is compared with is built here, and the
# page is tested in three engines: Chromium, Firefox ESR, and WebKit's MiniBrowser through
# WebKitWebDriver in an X server of its own, whose keyboard focus xdotool moves between its
# windows; a screen reader's tests read Firefox's and WebKit's trees on an accessibility bus of
# their own. The sheet's faces are cut down to web fonts with fontTools
# (scripts/subset-font.py), whose WOFF2 needs brotli.
web_packages=(
  build-essential cmake ninja-build dpkg-dev python3 qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev
  "${web_test_packages[@]}" nodejs fonts-liberation poppler-utils
  chromium firefox-esr webkit2gtk-driver xvfb xauth xdotool python3-fonttools python3-brotli
  dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
)
windows_packages=(
  cmake ninja-build dpkg-dev zip unzip file
  g++-mingw-w64-x86-64-posix qt6-base-dev-tools libgtest-dev
  wine wine64 fonts-liberation xvfb xauth xdotool openbox wmctrl x11-utils imagemagick
  icoutils nsis
)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}" "${windows_test_packages[@]}" "${web_test_packages[@]}"
        "${lint_packages[@]}") ;;
  art) wanted=(librsvg2-bin icoutils) ;;
  windows) wanted=("${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-tests) wanted=("${web_test_packages[@]}") ;;
  windows-tests) wanted=(cmake ninja-build libgtest-dev "${windows_test_packages[@]}") ;;
  *) echo "usage: $0 run|test|art|windows|windows-tests|web|web-tests" >&2; exit 2 ;;
esac

# The browser tests install their driver with npm, and the test command its linter, which Debian
# packages apart from its nodejs; a nodejs from elsewhere brings its own.
if [[ $1 == web || $1 == test ]] && ! command -v npm >/dev/null; then
  wanted+=(npm)
fi

# Each package once, where two sets name it.
declare -A named=()
unique=()
for p in "${wanted[@]}"; do
  [[ -n ${named[$p]:-} ]] || unique+=("$p")
  named[$p]=1
done
wanted=("${unique[@]}")

# One query for all: a package dpkg has never heard of is simply absent from the answer.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  grep -qx "$p installed" <<<"$installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
apt() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
# The package lists are brought up to date first, so a fresh or stale machine installs alike.
if ! { apt update && apt install -y --no-install-recommends "${missing[@]}"; }; then
  echo "install-deps: could not install; as root, run: apt-get install ${missing[*]}" >&2
  exit 1
fi
