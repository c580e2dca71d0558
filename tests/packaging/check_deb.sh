#!/usr/bin/env bash
# Builds the .deb from a finished build tree and checks it as a distribution would: exactly the
# files a desktop program ships, a stripped binary, icons of the sizes their folders name, and
# lintian, desktop-file-validate and appstreamcli with nothing to say above information.
set -euo pipefail
build=$1
fail() { echo "$*" >&2; exit 1; }
rm -rf "$build/package"
cpack_out=$(cd "$build" && cpack -G DEB 2>&1) || fail "cpack: $cpack_out"
deb=$(ls "$build"/package/*.deb)

id=io.github.brindale.Brindale
# The printing module goes in the program's own folder of libraries, under the multiarch path.
module=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/brindale/brindale-print.so
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=(
  ./usr/bin/brindale
  "$module"
  ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$id.svg
  ./usr/share/man/man1/brindale.1.gz
  ./usr/share/doc/brindale/copyright
  ./usr/share/doc/brindale/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
if [[ "$files" != "$(printf '%s\n' "${expected[@]}" | sort)" ]]; then
  echo "the package holds:"; echo "$files"; echo "expected:"; printf '%s\n' "${expected[@]}" | sort
  exit 1
fi
[[ $(dpkg-deb -f "$deb" Package) == brindale ]] || fail "not named brindale"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt Widgets"
# The program loads print support only to print, so the module, not the program, needs it.
dpkg-deb -f "$deb" Depends | grep -q 'libqt6printsupport6' || fail "no dependency on Qt's print support"
# The program loads CUPS only to print, so no linker records it.
dpkg-deb -f "$deb" Depends | grep -q 'libcups2' || fail "no dependency on CUPS"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
file "$root/usr/bin/brindale" | grep -q ', stripped' || fail "the binary is not stripped"
file "$root/$module" | grep -q 'shared object.*, stripped' || fail "the print module is not a stripped shared object"
for png in "$root"/usr/share/icons/hicolor/*x*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not $size: $(file -b "$png")"
done

# Lintian names its findings E:, W:, I:, P: and so on; only information may remain.
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lintian_out"
if grep -q '^[EW]:' <<<"$lintian_out"; then fail "lintian: $lintian_out"; fi
desktop_out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $desktop_out"
if grep -qE '(error|warning):' <<<"$desktop_out"; then fail "desktop-file-validate: $desktop_out"; fi
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml")"

echo "$(basename "$deb"): ${#expected[@]} files, lintian, desktop-file-validate and appstreamcli clean"
