#!/usr/bin/env bash
# Shared by the benchmark scripts: runs one benchmark program of a build inside a lab of its own.
#   bench/run-in-lab.sh PROGRAM [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
build=${2:-build}
if [ "$(id -u)" != 0 ]; then
    echo "$program: the lab creates network namespaces and must run as root" >&2
    exit 1
fi
if [ ! -x "$build/bin/$program" ] || [ ! -x "$build/bin/setrova-lab" ]; then
    if [ "$build" != build ]; then
        echo "$program: $build has no $program; build it first" >&2
        exit 1
    fi
    scripts/setup.sh
fi
exec "$build/bin/setrova-lab" run -- "$build/bin/$program"
