#!/usr/bin/env bash
# Builds the .deb from a finished build tree and checks that it holds the program, its menu
# entry and its icon, and nothing else.
set -euo pipefail
build=$1
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/*.deb)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$(printf '%s\n' ./usr/bin/brindale ./usr/share/applications/brindale.desktop \
  ./usr/share/icons/hicolor/32x32/apps/brindale.png | sort)
if [[ "$files" != "$expected" ]]; then
  echo "the package holds:"; echo "$files"; echo "expected:"; echo "$expected"
  exit 1
fi
dpkg-deb -f "$deb" Package Depends | grep -q '^Package: brindale$'
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no dependency on Qt Widgets"; exit 1; }
echo "$(basename "$deb"): $(echo "$files" | wc -l) files, as expected"
