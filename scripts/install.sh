#!/usr/bin/env bash
# Installs the built tree under PREFIX (default /usr/local), as root, and then gives setrova-netadmin, and
# nothing else, the network capabilities it needs: the wizard and the CLI run as the user without any and ask
# the helper for the few privileged network changes.
#   scripts/install.sh [PREFIX]
# The build folder is build/ (scripts/setup.sh makes it); SETROVA_BUILD names another one.
set -euo pipefail
prefix=$(realpath -m "${1:-/usr/local}")
cd "$(dirname "$0")/.."
build=${SETROVA_BUILD:-build}

if [ "$(id -u)" != 0 ]; then
    echo "install: run this as root: it installs under $prefix and sets file capabilities" >&2
    exit 1
fi
if [ ! -f "$build/cmake_install.cmake" ]; then
    echo "install: there is no build in $build; build it first (scripts/setup.sh)" >&2
    exit 1
fi

cmake --install "$build" --prefix "$prefix"
helper=$prefix/bin/setrova-netadmin
if [ -f "$helper" ]; then
    setcap cap_net_admin,cap_net_raw+ep "$helper"
    echo "install: $helper holds cap_net_admin,cap_net_raw"
fi
