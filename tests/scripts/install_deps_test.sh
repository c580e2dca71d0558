#!/usr/bin/env bash
# Drives scripts/install-deps.sh against stand-ins for dpkg-query, apt-get and sudo that log
# their calls: nothing is installed. Checks who is asked for what: nothing when nothing is
# missing, apt-get directly as root, through sudo otherwise, and one line naming the packages
# when neither works. Usage: install_deps_test.sh PATH/TO/install-deps.sh
set -euo pipefail
script=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/tools" "$work/sudo" "$work/sudo-refused"
# Only the tools the script needs, so a real sudo or apt-get on this machine is never reached.
for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done
cat >"$work/tools/dpkg-query" <<'STUB'
#!/bin/bash
# Answers as dpkg would for the packages listed in $STUB_INSTALLED.
for arg; do
  [[ $arg == -* ]] && continue
  grep -qx "$arg" "$STUB_INSTALLED" && echo "$arg installed"
done
exit 0
STUB
cat >"$work/tools/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $* (uid $(id -u))" >>"$STUB_LOG"
STUB
cat >"$work/sudo/sudo" <<'STUB'
#!/bin/bash
echo "sudo" >>"$STUB_LOG"
exec "$@"
STUB
printf '#!/bin/bash\nexit 1\n' >"$work/sudo-refused/sudo"
ln -s "$(command -v id)" "$work/tools/id"
chmod 755 "$work"/tools/* "$work/sudo/sudo" "$work/sudo-refused/sudo"

failures=0
# run NAME AS_ROOT WITH_SUDO INSTALLED MODE EXPECTED_STATUS EXPECTED_LOG EXPECTED_STDERR
run() {
  local name=$1 as_root=$2 with_sudo=$3 installed=$4 mode=$5 want_status=$6 want_log=$7 want_err=$8
  if [[ $as_root == yes ]] && ((EUID != 0)); then echo "skipped (not root): $name"; return; fi
  local path="$work/tools"
  [[ $with_sudo == yes ]] && path="$work/sudo:$path"
  [[ $with_sudo == refused ]] && path="$work/sudo-refused:$path"
  tr ' ' '\n' <<<"$installed" >"$work/installed"
  : >"$work/log"
  chmod 666 "$work/log"
  local runner=()
  [[ $as_root == no ]] && ((EUID == 0)) && runner=(runuser -u nobody --)
  local status=0
  "${runner[@]}" /usr/bin/env -i PATH="$path" STUB_INSTALLED="$work/installed" STUB_LOG="$work/log" \
    bash "$script" "$mode" >"$work/out" 2>"$work/err" || status=$?
  # apt-get update comes first; it is not the point.
  local log
  log=$(grep -v ' update ' "$work/log" | sed -E 's/ \(uid [0-9]+\)//' || true)
  local err
  err=$(cat "$work/err")
  if [[ $status != "$want_status" || $log != "$want_log" || $err != "$want_err" ]]; then
    echo "FAILED: $name"
    echo "  status $status, want $want_status"
    echo "  calls: ${log:-(none)}"; echo "  want:  ${want_log:-(none)}"
    echo "  stderr: ${err:-(none)}"; echo "  want:   ${want_err:-(none)}"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

run_set="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libcups2-dev fonts-liberation fonts-dejavu-core"
install="apt-get install -y --no-install-recommends"
run "root, nothing missing: no apt" yes no "$run_set" run 0 "" ""
run "user, nothing missing: no sudo, no apt" no yes "$run_set" run 0 "" ""
run "root, one missing: apt-get directly" yes yes "${run_set/ cmake/}" run 0 "$install cmake" ""
# sudo is asked twice: once to bring the package lists up to date, once to install.
run "user with sudo: through sudo" no yes "${run_set/ libgl-dev/}" run 0 "sudo
sudo
$install libgl-dev" ""
run "user without sudo: one line naming the packages" no no "${run_set/ cmake ninja-build/}" run 1 "" \
  "install-deps: not root and no sudo; as root, run: apt-get install cmake ninja-build"
run "user whom sudo refuses: one line naming the packages" no refused "${run_set/ cmake/}" run 1 "" \
  "install-deps: could not install; as root, run: apt-get install cmake"
run "the test set adds them" yes no "$run_set" test 0 \
  "$install libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev xvfb xauth xdotool openbox wmctrl x11-utils cups cups-client cups-bsd poppler-utils clang libclang-rt-14-dev dpkg-dev file lintian desktop-file-utils appstream dbus at-spi2-core gir1.2-atspi-2.0 python3-gi python3-fonttools python3-brotli g++-mingw-w64-x86-64-posix wine wine64 mmdebstrap nodejs npm" ""
run "the Qt-free Windows tests need no Windows Qt" yes no "" windows-tests 0 \
  "$install cmake ninja-build libgtest-dev g++-mingw-w64-x86-64-posix wine wine64 xvfb openbox wmctrl" ""
run "the Qt-free browser tests need only what makes the Debian 13 root" yes no "" web-tests 0 \
  "$install mmdebstrap" ""
((failures == 0))
