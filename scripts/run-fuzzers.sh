#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a fixed time (30 seconds each unless FUZZ_SECONDS says
# otherwise), starting from its kept corpus, with inputs of up to 8 KiB. New inputs go to a scratch folder, so
# the kept corpora change only by hand. One target runs on each processor at a time (FUZZ_JOBS overrides), so
# every target still gets a whole processor for its time.
#   scripts/run-fuzzers.sh [BUILD_DIR]   (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-$(nproc)}

# Runs one target; prints the tail of its log and fails when the fuzzer found something.
run_target() {
    local target=$1 name corpus scratch
    name=$(basename "$target")
    corpus=fuzz/corpus/${name#fuzz_}
    scratch=$(mktemp -d)
    echo "fuzz: $name (${seconds}s)"
    if ! "$target" -max_total_time="$seconds" -max_len=8192 "$scratch" "$corpus" >"$scratch.log" 2>&1; then
        echo "fuzz: $name FAILED"
        tail -n 40 "$scratch.log"
        rm -rf "$scratch" "$scratch.log"
        return 1
    fi
    rm -rf "$scratch" "$scratch.log"
}

status=0
running=0
for target in "$build"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit $status
