#!/usr/bin/env bash
# setrova-lab leaves nothing behind (namespaces, /etc/netns entry, scratch folder, marker, processes)
# however the run ends: the command succeeds, fails or is killed, setrova-lab itself is terminated, or it
# is killed outright and the next run has to sweep the lab up.
#   teardown_test.sh SETROVA_LAB DEVICE_FILE
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
    echo "FAIL: the lab needs root; run the lab tests as root"
    exit 1
fi
lab=$1
devices=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The command of every case records which lab it ran in.
record='echo "$SETROVA_LAB_ID $SETROVA_LAB_DIR" >"'$work'/lab"'

wait_for_record() {
    local tries=100
    while ((tries-- > 0)); do
        [ -s "$work/lab" ] && return 0
        sleep 0.1
    done
    return 1
}

expect_clean() { # expect_clean CASE
    local id dir
    read -r id dir <"$work/lab" || { fail "$1: the command never ran"; return; }
    ip netns list | grep -q "^setrova-$id-" && fail "$1: namespaces of lab $id remain: $(ip netns list | grep "setrova-$id-")"
    [ -e "/etc/netns/setrova-$id-pc" ] && fail "$1: /etc/netns entry of lab $id remains"
    [ -e "$dir" ] && fail "$1: scratch folder $dir remains"
    [ -e "/run/setrova-lab/$id" ] && fail "$1: marker of lab $id remains"
    pgrep -f "$dir" >/dev/null && fail "$1: processes of lab $id remain: $(pgrep -af "$dir")"
    rm -f "$work/lab"
}

expect_status() { # expect_status CASE EXPECTED ACTUAL
    [ "$3" = "$2" ] || fail "$1: exit status $3, expected $2"
}

# Cases where setrova-lab sees the command end: its status is passed on.
while IFS='|' read -r name expected command; do
    "$lab" run --devices1 "$devices" -- sh -c "$record; $command" </dev/null >/dev/null 2>&1
    expect_status "$name" "$expected" $?
    expect_clean "$name"
done <<'EOF_CASES'
command succeeds|0|true
command fails|3|exit 3
command killed by a signal|143|kill -TERM $$
EOF_CASES

# setrova-lab itself is terminated while the command runs.
# A background job of a script starts with SIGINT ignored, which no trap can undo: restore the default.
for signal in TERM INT HUP; do
    env --default-signal=INT "$lab" run --devices1 "$devices" -- sh -c "$record; sleep 60" </dev/null >/dev/null 2>&1 &
    owner=$!
    wait_for_record || fail "SIG$signal: the lab did not start"
    kill -"$signal" "$owner"
    wait "$owner"
    status=$?
    [ "$status" -gt 128 ] || fail "SIG$signal: exit status $status, expected 128 + signal"
    expect_clean "SIG$signal to setrova-lab"
done

# setrova-lab is killed outright: its lab stays until the next run sweeps it.
"$lab" run --devices1 "$devices" -- sh -c "$record; sleep 60" </dev/null >/dev/null 2>&1 &
owner=$!
wait_for_record || fail "SIGKILL: the lab did not start"
kill -KILL "$owner"
wait "$owner" 2>/dev/null
read -r id _ <"$work/lab"
ip netns list | grep -q "^setrova-$id-" || fail "SIGKILL: the lab vanished without a sweep (the case proves nothing)"
cp "$work/lab" "$work/killed"
"$lab" run -- true >/dev/null 2>&1
mv "$work/killed" "$work/lab"
expect_clean "SIGKILL to setrova-lab, swept by the next run"

if [ "$failures" != 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "every case left the lab clean"
