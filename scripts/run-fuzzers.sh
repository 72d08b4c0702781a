#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a fixed time (30 seconds each unless FUZZ_SECONDS says
# otherwise), starting from its kept corpus, with inputs of up to 8 KiB. New inputs go to a scratch folder, so
# the kept corpora change only by hand.
#   scripts/run-fuzzers.sh [BUILD_DIR]   (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
status=0
for target in "$build"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=fuzz/corpus/${name#fuzz_}
    scratch=$(mktemp -d)
    echo "fuzz: $name (${seconds}s)"
    if ! "$target" -max_total_time="$seconds" -max_len=8192 "$scratch" "$corpus" >"$scratch.log" 2>&1; then
        tail -n 40 "$scratch.log"
        status=1
    fi
    rm -rf "$scratch" "$scratch.log"
done
exit $status
