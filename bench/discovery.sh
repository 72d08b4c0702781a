#!/usr/bin/env bash
# Discovery at scale: inside a lab of its own, 1000 simulated devices on one LAN answer one search.
# Prints the number of devices listed and the seconds from the search to the last new device.
#   bench/discovery.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
exec "$(dirname "$0")/run-in-lab.sh" bench_discovery "$@"
