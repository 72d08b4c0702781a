#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the programs, the desktop entry
# (starting the wizard itself, as the user), the icon and the manual page of setrova-cli. Then
# scripts/install.sh installs into the same prefix, and only setrova-netadmin may come out of it with file
# capabilities.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2

fail() {
    echo "install test: $*" >&2
    exit 1
}
[ "$(id -u)" = 0 ] || fail "needs root: scripts/install.sh sets file capabilities"

# Under the build folder rather than /tmp: file capabilities need a file system with extended attributes.
prefix=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/setrova bin/setrova-cli share/applications/setrova.desktop \
    share/icons/hicolor/128x128/apps/setrova.png share/man/man1/setrova-cli.1; do
    [ -f "$prefix/$file" ] || fail "cmake --install put no $file under the prefix"
done
[ -x "$prefix/bin/setrova" ] && [ -x "$prefix/bin/setrova-cli" ] || fail "the programs are not executable"

# As text: without help2man's font changes (\fB, \fR) and with its '\-' back as '-'.
manual=$(sed 's/\\f[BRIP]//g; s/\\-/-/g' "$prefix/share/man/man1/setrova-cli.1")
for word in "setrova-cli" discover netenv params command --password-file "--password -" --version; do
    grep -qF -- "$word" <<<"$manual" || fail "the manual page does not mention \"$word\""
done

desktop=$prefix/share/applications/setrova.desktop
exec_line=$(grep '^Exec=' "$desktop")
[ "$exec_line" = "Exec=setrova" ] || fail "the desktop entry starts \"$exec_line\", not the wizard itself"
grep -qE 'sudo|pkexec|gksu' "$desktop" && fail "the desktop entry raises privileges"
grep -qx 'Icon=setrova' "$desktop" || fail "the desktop entry does not name the installed icon"

capabilities=$(getcap -r "$prefix")
[ -z "$capabilities" ] || fail "cmake --install alone set capabilities: $capabilities"

SETROVA_BUILD=$build "$source/scripts/install.sh" "$prefix" >/dev/null
capabilities=$(getcap -r "$prefix")
if [ -f "$prefix/bin/setrova-netadmin" ]; then
    expected="$prefix/bin/setrova-netadmin cap_net_admin,cap_net_raw=ep"
    [ "$capabilities" = "$expected" ] || fail "capabilities after scripts/install.sh: \"$capabilities\", expected \"$expected\""
else
    [ -z "$capabilities" ] || fail "scripts/install.sh set capabilities: $capabilities"
    echo "install test: the capability check of setrova-netadmin is skipped: this build has no setrova-netadmin yet"
fi
echo "install test: everything in place under a temporary prefix"
