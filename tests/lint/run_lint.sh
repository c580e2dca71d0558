#!/usr/bin/env bash
# Lints every JavaScript file of the project (the page's scripts and service worker, the
# emscripten libraries, the browser tests, the benchmarks) with ESLint and its own recommended
# rules (eslint.config.js here says which globals each file has).
#
#   bash tests/lint/run_lint.sh [CACHE]    CACHE: default BRINDALE_CACHE, else ~/.cache/brindale
#
# ESLint is pinned in package-lock.json here and installed with npm into the cache, in a folder
# of its own (lint-tools), apart from the browser tests' tools, so that neither install
# disturbs a run of the other.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${1:-${BRINDALE_CACHE:-$HOME/.cache/brindale}}

tools=$cache/lint-tools
if ! cmp -s "$here/package-lock.json" "$tools/package-lock.json" || [[ ! -d $tools/node_modules ]]; then
  # Made beside, then put in place: a lint started meanwhile finds the old tools or the new.
  rm -rf "$tools.next"
  mkdir -p "$tools.next"
  cp "$here/package.json" "$here/package-lock.json" "$tools.next/"
  (cd "$tools.next" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  rm -rf "$tools"
  mv "$tools.next" "$tools"
fi

cd "$root"
NODE_PATH=$tools/node_modules node "$tools/node_modules/eslint/bin/eslint.js" --config "$here/eslint.config.js" \
  --max-warnings 0 .
echo "lint: the project's JavaScript is clean"
