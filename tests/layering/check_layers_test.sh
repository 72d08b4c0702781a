#!/usr/bin/env bash
# The layering check against small trees made for each case, with the project's own table: an include the
# table allows passes, and each kind of forbidden include fails and is named.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check_case NAME EXPECTED_STATUS EXPECTED_TEXT FILE INCLUDE_LINE
check_case() {
    local name=$1 want_status=$2 want_text=$3 file=$4 include=$5
    local tree=$work/$name
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$include" >"$tree/$file"
    local out status
    out=$(bash "$here/check_layers.sh" "$tree" "$here/allowed_edges.txt" 2>&1)
    status=$?
    if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" <<<"$out"; then
        echo "FAIL $name: wanted status $want_status and \"$want_text\", got status $status:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check_case allowed_lower_layer 0 "every include allowed" discovery/a.cpp '#include "platform/arp_probe.h"'
check_case system_header 0 "every include allowed" platform/a.cpp '#include <netlink/route/addr.h>'
check_case toolkit_in_gui 0 "every include allowed" app/a.cpp '#include <wx/wx.h>'
check_case toolkit_in_library 1 "discovery/probe.cpp:1: includes the toolkit" discovery/probe.cpp \
    '#include <wx/wx.h>'
check_case toolkit_in_unit_test 1 "includes the toolkit" tests/discovery/a.cpp '#include <wx/string.h>'
check_case sideways_at_the_bottom 1 "platform/ may not include devctl/porting/" platform/a.cpp \
    '#include "devctl/porting/os_sync.h"'
check_case inner_library_up_to_public_layer 1 "devctl/param/ may not include devctl/api/" \
    devctl/param/a.cpp '#include "devctl/api/server_controller.h"'
check_case library_up_to_front_end 1 "keeper/ may not include app/" keeper/a.cpp '#include "app/main_dialog.h"'
check_case test_up_to_front_end 1 "tests/ may not include cli/" tests/netenv/a.cpp '#include "cli/commands.h"'
check_case simulator_into_client_code 1 "lab/devsim/ may not include devctl/http/" lab/devsim/a.cpp \
    '#include "devctl/http/device_http.h"'
check_case unknown_folder 1 "lies in no folder of the table" netenv/a.cpp '#include "nowhere/thing.h"'

if [ "$failures" != 0 ]; then
    echo "check_layers_test: $failures case(s) failed"
    exit 1
fi
echo "check_layers_test: every case as expected"
