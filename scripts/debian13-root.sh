# Sourced by web.sh: a Debian 13 root in the cache, with Debian 13's emscripten, where the
# browser build is made. Nothing of Debian 13 is installed on the machine itself: mmdebstrap
# makes the root in a folder, and each command runs in it through chroot inside a mount
# namespace of its own, so the mounts it needs go when it ends.
# The sourcing script sets cache and log.

# What the root holds. Changing the list makes the root again.
debian13_packages=(
  emscripten nodejs cmake ninja-build python3 dpkg-dev ca-certificates
  googletest libfast-float-dev
)
debian13_root=$cache/debian13-root

# The archive the machine already uses, which serves Debian 13 too.
debian13_archive() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  if [[ -z $uri ]]; then
    uri=$(sed -n 's/^deb[[:space:]]\+\(http[^[:space:]]*\)[[:space:]].*/\1/p' /etc/apt/sources.list 2>/dev/null | head -n1)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

debian13_stamp() {
  printf '%s\n' "${debian13_packages[@]}" "$(debian13_archive)" | sha256sum | cut -c1-16
}

# Whether the root holds every package of the list. One made from a longer list (an earlier
# list's, with Qt's tools for the page Qt drew) serves as it is: made again, it would be taken
# away under a build that another checkout may be running in it.
debian13_root_holds_packages() {
  local states
  states=$(dpkg-query --admindir="$debian13_root/var/lib/dpkg" -W -f='${db:Status-Status}\n' \
    "${debian13_packages[@]}" 2>/dev/null) || return 1
  ! grep -qvx installed <<<"$states"
}

# Makes the root unless one with the same packages, or more, is there; a root half made is made
# again.
make_debian13_root() {
  local stamp
  stamp=$(debian13_stamp)
  if [[ -f $debian13_root/brindale-root-ready ]] &&
    { [[ $(cat "$debian13_root/brindale-root-ready") == "$stamp" ]] || debian13_root_holds_packages; }; then
    return
  fi
  local archive started=$SECONDS
  archive=$(debian13_archive)
  log "making a Debian 13 root in $debian13_root from $archive (log: $cache/debian13-root.log)"
  rm -rf "$debian13_root" "$debian13_root.next"
  local include
  include=$(IFS=,; echo "${debian13_packages[*]}")
  if ! mmdebstrap --variant=apt --include="$include" --aptopt='APT::Install-Recommends "false"' \
      trixie "$debian13_root.next" "deb $archive trixie main" \
      >"$cache/debian13-root.log" 2>&1; then
    tail -n 20 "$cache/debian13-root.log" >&2
    echo "web.sh: could not make the Debian 13 root (log: $cache/debian13-root.log)" >&2
    return 1
  fi
  echo "$stamp" >"$debian13_root.next/brindale-root-ready"
  mv "$debian13_root.next" "$debian13_root"
  log "Debian 13 root made in $((SECONDS - started)) s"
}

# Runs a command in the root, as root, with the repository and the cache at the same paths as
# outside, so that paths in build trees and logs mean the same on both sides. The command's
# environment is the root's own, plus the variables named in debian13_env.
debian13_env=()
in_debian13() {
  unshare --mount --propagation private -- /bin/bash -euo pipefail -c '
    r=$1 repo=$2 cache=$3
    shift 3
    mount --rbind /dev "$r/dev"
    mount -t proc proc "$r/proc"
    mount -t tmpfs tmpfs "$r/tmp"
    # Made once the fresh /tmp is in place: a clone or a cache under /tmp is bound there.
    mkdir -p "$r$repo" "$r$cache"
    mount --bind "$repo" "$r$repo"
    mount --bind "$cache" "$r$cache"
    cp /etc/resolv.conf "$r/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$r" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' in_debian13 "$debian13_root" "$root" "$cache" "${debian13_env[@]}" "$@"
}
