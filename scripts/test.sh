#!/usr/bin/env bash
# Runs every test: unit, lab (in the lab's own network namespaces, as root) and fuzz targets, once on the
# normal build and once more with AddressSanitizer + UndefinedBehaviorSanitizer. Installs and builds first.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" != 0 ]; then
    echo "test: the lab tests create network namespaces and must run as root (sudo scripts/test.sh)" >&2
    exit 1
fi

failed=0
stage() {
    # Runs one stage, remembers a failure and returns its status.
    local name=$1
    shift
    echo "=== $name"
    if ! "$@"; then
        echo "=== $name: FAILED"
        failed=$((failed + 1))
        return 1
    fi
}

jobs=$(nproc)
stage "build" scripts/setup.sh || exit 1
stage "tests" ctest --test-dir build --output-on-failure -j "$jobs"
stage "sanitizer build" scripts/setup.sh --sanitize
stage "sanitizer tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
stage "fuzz build" scripts/setup.sh --fuzz
stage "fuzz runs" scripts/run-fuzzers.sh build-fuzz

if [ "$failed" != 0 ]; then
    echo "test: $failed stage(s) failed"
    exit 1
fi
echo "test: every stage passed"
