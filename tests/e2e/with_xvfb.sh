#!/usr/bin/env bash
# Runs a command in an X server of its own with a small window manager, then stops both.
set -euo pipefail

xvfb_pid=
wm_pid=
scratch=$(mktemp -d /tmp/brindale-xvfb.XXXXXX)
fifo=$scratch/display
cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb_pid=$!
read -r display <"$fifo"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb

# The window manager keeps its log in the cache folder: the scratch one, not the user's.
XDG_CACHE_HOME="$scratch" openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# Closing through the window manager needs it running; a busy machine may take a while.
for _ in $(seq 300); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || { echo "the window manager did not start" >&2; exit 1; }

"$@"
