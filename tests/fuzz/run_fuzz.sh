#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its seed corpus. New inputs go to a scratch
# corpus, so the seeds in the repository stay as they are.
# Usage: run_fuzz.sh TARGET SEED_DIR SECONDS [MAX_LEN]
set -euo pipefail
target=$1 seeds=$2 seconds=$3 max_len=${4:-600}
work=$(mktemp -d /tmp/brindale-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Inputs that crash are kept beside the build, to be turned into regression cases.
artifacts="${BRINDALE_FUZZ_ARTIFACTS:-$(dirname "$target")/artifacts}"
mkdir -p "$artifacts"
"$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$work" "$seeds" 2>&1 | tail -n 40
