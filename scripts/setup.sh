#!/usr/bin/env bash
# Installs every Debian package the project needs (when missing) and builds it.
#   scripts/setup.sh              release build with tests into build/ (binaries in build/bin/)
#   scripts/setup.sh --sanitize   the same with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/
#   scripts/setup.sh --fuzz       the libFuzzer targets, built with clang, into build-fuzz/
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev
    libnl-3-dev libnl-route-3-dev
    iproute2 procps util-linux libcap2-bin
    dnsmasq-base
    lighttpd
    vsftpd libpam-pwdfile
    miniupnpd miniupnpd-nftables
    libssl-dev libqrencode-dev zbar-tools python3
    libcurl4-openssl-dev
    curl
    libwxgtk3.2-dev xvfb xauth imagemagick fonts-dejavu-core gettext
    help2man
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    if [ "$(id -u)" != 0 ]; then
        echo "setup: these Debian packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    # Daemons such as dnsmasq must never start as system services here: the lab starts them itself, inside
    # its own namespaces, with configuration files it writes for the run.
    policy=/usr/sbin/policy-rc.d
    had_policy=0
    [ -e "$policy" ] && had_policy=1
    if [ "$had_policy" = 0 ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy"
        chmod +x "$policy"
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    [ "$had_policy" = 0 ] && rm -f "$policy"
fi

mode=${1:-}
case "$mode" in
"")
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build
    ;;
--sanitize)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSETROVA_SANITIZE=ON >/dev/null
    cmake --build build-asan
    ;;
--fuzz)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETROVA_FUZZ=ON \
        >/dev/null
    cmake --build build-fuzz --target fuzz_targets
    ;;
*)
    echo "usage: scripts/setup.sh [--sanitize|--fuzz]" >&2
    exit 2
    ;;
esac
