#!/usr/bin/env bash
# The firmware upgrade under load: inside a lab of its own, 16 simulated devices with real FTP servers
# (vsftpd) are upgraded at once with one 40 MB firmware file by setrova-cli upgrade, then 16 parallel curl -T
# uploads send the same file to the same servers. Prints the throughput of both and their ratio.
#   bench/upgrade.sh [BUILD_DIR]     (default build/, built by scripts/setup.sh when missing; needs root)
set -euo pipefail
for tool in curl vsftpd; do
    if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
        echo "upgrade.sh: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 1
    fi
done
exec "$(dirname "$0")/run-in-lab.sh" bench_upgrade "$@"
