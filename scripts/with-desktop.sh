#!/bin/bash
# Runs a command in a desktop session of its own, as the window tests need
# it: a new Xvfb display (scripts/with-xvfb.sh), openbox as its window
# manager, a D-Bus session bus of its own (dbus-run-session) and with it the
# accessibility bus that a screen reader reads (at-spi2-core, started by the
# session bus when the first program asks for it). Home, runtime and cache
# folders are a scratch folder's, so that nothing of the session outlives
# it; the window manager and the buses end with the command.
# Usage: with-desktop.sh COMMAND...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --inside ]; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-desktop-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    mkdir -m 0700 "$scratch/home" "$scratch/runtime"
    status=0
    HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/home/.config \
        XDG_CACHE_HOME=$scratch/home/.cache XDG_DATA_HOME=$scratch/home/.local/share \
        QUILLANE_NEW_XVFB=1 "$here/with-xvfb.sh" dbus-run-session -- "$0" --inside "$@" || status=$?
    exit "$status"
fi
shift
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; wait $wm 2>/dev/null || true' EXIT
# Ready once the window manager says so on the root window (EWMH).
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
# GTK draws with cairo where there is no GPU, and speaks AT-SPI.
export GSK_RENDERER=cairo GTK_A11Y=atspi NO_AT_BRIDGE=0
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
