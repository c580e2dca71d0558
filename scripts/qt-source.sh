# Sourced by windows.sh, which builds Qt for Windows from this source in the cache.
# It sets cache, qt_version and log before it sources this.

# Debian's qt6-base source, unpacked with Debian's patches, in the cache.
fetch_qt_source() {
  local src=$cache/src
  if [[ -f $src/qt-source-ready ]]; then
    return
  fi
  local list=/etc/apt/sources.list.d/brindale-deb-src.sources
  if [[ ! -f $list ]]; then
    log "adding a deb-src entry for bookworm main"
    cat >"$list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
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
