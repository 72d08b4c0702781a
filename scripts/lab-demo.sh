#!/usr/bin/env bash
# The demo that scripts/run.sh runs inside the lab (pc namespace, demo devices on both LANs):
#   scripts/lab-demo.sh BIN_DIR SCREENSHOT_DIR
# First setrova-cli's view of the network and the devices, then the GUI. With a DISPLAY, setrova runs on it
# until the user closes it. Without one, setrova runs on an X server of its own (Xvfb): once its main
# dialog lists the devices the whole screen is saved as SCREENSHOT_DIR/main-dialog.png, SIGTERM ends it
# cleanly (it takes away the alias, ARP entry and route it added), then GUI tests save the setup wizard's
# first page, opened with Manual Setup on the first demo camera, as SCREENSHOT_DIR/wizard-first-page.png and
# the About box as SCREENSHOT_DIR/about-box.png.
set -euo pipefail

readonly LIST_WAIT_SECONDS=8 # start-up (network analysis, link-local access, first search) and the replies
readonly XVFB_START_TIMEOUT_TENTHS=100

if [ $# -ne 2 ]; then
    echo "usage: scripts/lab-demo.sh BIN_DIR SCREENSHOT_DIR (run by scripts/run.sh inside the lab)" >&2
    exit 2
fi
bin=$1
shots=$2

# The CLI's findings are shown whatever they are; the GUI runs after them in any case.
echo '--- setrova-cli netenv'
"$bin/setrova-cli" netenv || echo "(setrova-cli netenv ended with status $?)"
echo
echo '--- setrova-cli discover'
"$bin/setrova-cli" discover || echo "(setrova-cli discover ended with status $?)"
echo

if [ -n "${DISPLAY:-}" ]; then
    echo "--- setrova on $DISPLAY: close its window to end the demo"
    exec "$bin/setrova"
fi

mkdir -p "$shots"
work=$(mktemp -d)
xvfb=
setrova=
cleanup() {
    [ -n "$setrova" ] && kill -TERM "$setrova" 2>/dev/null && wait "$setrova" 2>/dev/null
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the descriptor given with -displayfd once it
# accepts clients. setrova runs on the second screen: the pointer starts in the middle of the first, so it
# never rests on the device list and no tooltip covers the rows in the picture.
Xvfb -displayfd 3 -screen 0 640x480x24 -screen 1 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
for ((tenth = 0; tenth < XVFB_START_TIMEOUT_TENTHS; tenth++)); do
    grep -q . "$work/display" && break
    sleep 0.1
done
if ! grep -q . "$work/display"; then
    echo "lab-demo: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$(head -n 1 "$work/display").1
NO_AT_BRIDGE=1 # no session bus here for the accessibility bridge to wait for
export DISPLAY NO_AT_BRIDGE

echo "--- setrova on an X server of its own ($DISPLAY)"
"$bin/setrova" &
setrova=$!
sleep "$LIST_WAIT_SECONDS"
import -window root "$shots/main-dialog.png"
kill -TERM "$setrova"
status=0
wait "$setrova" || status=$?
setrova=
echo "setrova ended with status $status after SIGTERM"

echo "--- Manual Setup on the first demo camera: the wizard's first page (its GUI test saves the picture)"
SETROVA_SCREENSHOT_DIR=$shots "$bin/gui_operations_lab_test" --gtest_brief=1 \
    --gtest_filter='WizardFirstPage.*' || status=$?

echo '--- the About box (its GUI test saves the picture)'
SETROVA_SCREENSHOT_DIR=$shots "$bin/gui_refresh_lab_test" --gtest_brief=1 --gtest_filter='AboutBox.*' ||
    status=$?

echo
echo "screenshots: $shots/main-dialog.png"
echo "             $shots/wizard-first-page.png"
echo "             $shots/about-box.png"
exit "$status"
