#!/usr/bin/env bash
# The device-control library under load: inside a lab of its own, 16 managers each make 500 parameter-list
# requests to 16 simulated devices at once, then 16 parallel curl processes make the same requests.
# Prints the requests per second of both and their ratio.
#   bench/devctl.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
set -euo pipefail
if ! command -v curl >/dev/null; then
    echo "devctl.sh: curl is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
exec "$(dirname "$0")/run-in-lab.sh" bench_devctl "$@"
