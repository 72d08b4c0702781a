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

# Runs ctest on one build tree and adds its counts to the totals printed at the end.
passed=0
failed_tests=0
run_ctest() {
    local log
    log=$(mktemp)
    ctest --test-dir "$1" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    local total bad
    total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${total:-0} - ${bad:-0}))
    failed_tests=$((failed_tests + ${bad:-0}))
    rm -f "$log"
    return "$status"
}

jobs=$(nproc)
# Read only by the sanitizer build's programs.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
stage "build" scripts/setup.sh || exit 1
stage "tests" run_ctest build
stage "sanitizer build" scripts/setup.sh --sanitize
stage "sanitizer tests" run_ctest build-asan
stage "fuzz build" scripts/setup.sh --fuzz
stage "fuzz runs" scripts/run-fuzzers.sh build-fuzz

echo "tests: $passed passed, $failed_tests failed"
if [ "$failed" != 0 ]; then
    echo "test: $failed stage(s) failed"
    exit 1
fi
echo "test: every stage passed"
