#!/usr/bin/env bash
# Builds and runs every benchmark, as the figures of docs/performance.md were measured.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh build -DBUILD_TESTING=ON
# Every figure is set against its yardstick from the same run; medians of repetitions, since
# the machine may be busy with other work.
./build/bench/value_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
QT_QPA_PLATFORM=offscreen ./build/bench/sheet_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash tests/e2e/with_xvfb.sh ./build/bench/startup_probe 15
# The steady second opinion on the start: instructions, which the load does not move.
bash tests/e2e/with_xvfb.sh ./build/bench/startup_probe --instructions
