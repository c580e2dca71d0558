#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the value logic, the sheet under the
# offscreen platform, the whole program in its own X server, printing through its own CUPS
# daemon; then the value logic again under AddressSanitizer and UndefinedBehaviorSanitizer.
# The tests that need a display or a printer start and stop their own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build
ctest --test-dir build --output-on-failure --timeout 300

bash scripts/build.sh build-sanitize -DBRINDALE_VALUE_ONLY=ON -DBRINDALE_SANITIZE=ON
ctest --test-dir build-sanitize --output-on-failure --timeout 300
