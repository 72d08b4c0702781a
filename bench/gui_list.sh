#!/usr/bin/env bash
# The main dialog's device list at scale: the dialog, on an X server of its own in an empty network namespace,
# is fed 1000 and then 5000 discovered devices as in-process events, each device answering the three requests
# of one search (one run per size, so each peak memory is its own). Prints per size the seconds from the last
# reply to the last row shown and the peak resident memory (VmHWM). Goals: 1000 devices within 1 s, 5000 within 3 s, under 150 MB.
#   bench/gui_list.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" != 0 ]; then
    echo "bench_gui_list: the benchmark runs in a network namespace of its own and must run as root" >&2
    exit 1
fi
if [ ! -x "$build/bin/bench_gui_list" ]; then
    if [ "$build" != build ]; then
        echo "bench_gui_list: $build has no bench_gui_list; build it first" >&2
        exit 1
    fi
    scripts/setup.sh
fi
for devices in 1000 5000; do
    "$build/bin/bench_gui_list" "$devices"
done
