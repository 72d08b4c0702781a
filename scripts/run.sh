#!/usr/bin/env bash
# The main job: find the devices and describe the PC's network, then show the program itself.
#   scripts/run.sh                 in the lab: a simulated LAN with simulated devices, in network namespaces
#                                  of its own (needs root); nothing is sent on this machine's interfaces.
#                                  setrova-cli netenv and discover, then setrova: on $DISPLAY until you close
#                                  it, or without a display on an X server of its own, with screenshots of the
#                                  main dialog, the setup wizard's first page and the About box in
#                                  build/screenshots/ (scripts/lab-demo.sh)
#   scripts/run.sh --real-network  on the networks this PC is really attached to
# Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=$PWD/build/bin

if [ "${1:-}" = "--real-network" ]; then
    "$bin/setrova-cli" netenv
    "$bin/setrova-cli" discover
    # The wizard needs a display; it adds link-local access to the PC's adapters while it runs (root or the
    # network capabilities).
    if [ -n "${DISPLAY:-}" ]; then
        exec "$bin/setrova"
    fi
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    echo "run: the lab creates network namespaces and must run as root (sudo scripts/run.sh)" >&2
    exit 1
fi
exec "$bin/setrova-lab" run --devices1 lab/fixtures/demo-lan1.devices --devices2 lab/fixtures/demo-lan2.devices -- \
    "$PWD/scripts/lab-demo.sh" "$bin" "$PWD/build/screenshots"
