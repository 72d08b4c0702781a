#!/usr/bin/env bash
# Discovery at scale: inside a lab of its own, 1000 simulated devices on one LAN answer one search.
# Prints the number of devices listed and the seconds from the search to the last new device.
#   bench/discovery.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" != 0 ]; then
    echo "discovery.sh: the lab creates network namespaces and must run as root" >&2
    exit 1
fi
if [ ! -x "$build/bin/bench_discovery" ] || [ ! -x "$build/bin/setrova-lab" ]; then
    if [ "$build" != build ]; then
        echo "discovery.sh: $build has no bench_discovery; build it first" >&2
        exit 1
    fi
    scripts/setup.sh
fi
exec "$build/bin/setrova-lab" run -- "$build/bin/bench_discovery"
