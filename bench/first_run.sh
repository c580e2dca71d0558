#!/usr/bin/env bash
# Times the README's first command as a new user meets it, with the packages in place: a fresh
# clone with no build folder, from the command to the window on screen; then a second run with
# nothing changed. Runs in an X server of its own; the sheet goes to the clone's folder.
# Usage: bench/first_run.sh [REPOSITORY]   (the committed state of it is cloned)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" || "${1:-}" != --in-x ]]; then
  exec bash "$here/tests/e2e/with_xvfb.sh" bash "$0" --in-x "$(realpath "${1:-$here}")"
fi
repo=$2
scratch=$(mktemp -d /tmp/brindale-first-run.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
git clone -q "$repo" "$scratch/brindale"

timed_run() {
  local start end pid
  start=$(date +%s%N)
  TEMP="$scratch" bash "$scratch/brindale/scripts/run.sh" >"$scratch/run.log" 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Brindale$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { cat "$scratch/run.log"; exit 1; }
    sleep 0.05
  done
  end=$(date +%s%N)
  wmctrl -c Brindale
  wait "$pid"
  printf '%s: %d.%01d s to the window\n' "$1" $(((end - start) / 1000000000)) $(((end - start) / 100000000 % 10))
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
timed_run "first run (fresh clone, no build folder)"
timed_run "second run (nothing changed)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
