#!/usr/bin/env bash
# The device-control library under load: inside a lab of its own, 16 managers each make 500 parameter-list
# requests to 16 simulated devices at once, then 16 parallel curl processes make the same requests.
# Prints the requests per second of both and their ratio.
#   bench/devctl.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" != 0 ]; then
    echo "devctl.sh: the lab creates network namespaces and must run as root" >&2
    exit 1
fi
if [ ! -x "$build/bin/bench_devctl" ] || [ ! -x "$build/bin/setrova-lab" ]; then
    if [ "$build" != build ]; then
        echo "devctl.sh: $build has no bench_devctl; build it first" >&2
        exit 1
    fi
    scripts/setup.sh
fi
if ! command -v curl >/dev/null; then
    echo "devctl.sh: curl is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
exec "$build/bin/setrova-lab" run -- "$build/bin/bench_devctl"
