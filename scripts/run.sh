#!/usr/bin/env bash
# Installs what building and running the calculator needs and is missing, builds the program
# alone, and opens it. As root or as a user with sudo; the build and the program run as you.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
# A tree the test command made is reused as it is; a fresh one leaves the tests out.
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build --parallel "$(nproc)" --target brindale
exec ./build/calculator/brindale "$@"
