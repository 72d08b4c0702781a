#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a short fixed number of runs over its kept corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
runs=${FUZZ_RUNS:-20000}
status=0
for target in "$build"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=fuzz/corpus/${name#fuzz_}
    scratch=$(mktemp -d)
    echo "fuzz: $name ($runs runs)"
    if ! "$target" -runs="$runs" -max_len=2048 "$scratch" "$corpus" >"$scratch.log" 2>&1; then
        tail -n 40 "$scratch.log"
        status=1
    fi
    rm -rf "$scratch" "$scratch.log"
done
exit $status
