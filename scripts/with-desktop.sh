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
openbox --sm-disable >"$HOME/openbox-output" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; wait $wm 2>/dev/null || true' EXIT
# Ready once the window manager has answered an event, not merely started.
# openbox can sleep on requests that reach it while it starts: a window's
# map and moves were seen to wait there for ten minutes, until a change on
# the root window woke it. It sets the root's desktop names as it starts,
# and puts them back when they are taken away. So, once it has set them,
# they are taken away, and the root is touched again each twentieth of a
# second (a property of our own, set and taken away) until openbox has put
# them back: by then it is handling events as they come.
names_shown() { xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '='; }
removed='' ready=''
deadline=$((SECONDS + 15))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$wm" 2>/dev/null; do
    if names_shown; then
        [ -n "$removed" ] && ready=1 && break
        xprop -root -remove _NET_DESKTOP_NAMES && removed=1
    elif [ -n "$removed" ]; then
        xprop -root -f QUILLANE_WAKE 8s -set QUILLANE_WAKE 1 && xprop -root -remove QUILLANE_WAKE
    fi
    sleep 0.05
done
if [ -z "$ready" ]; then
    if kill -0 "$wm" 2>/dev/null; then
        echo "with-desktop.sh: openbox didn't answer on display $DISPLAY within 15 s" >&2
    else
        echo "with-desktop.sh: openbox ended on display $DISPLAY before it answered: $(tr '\n' ' ' <"$HOME/openbox-output")" >&2
    fi
    exit 1
fi
# GTK draws with cairo where there is no GPU, and speaks AT-SPI.
export GSK_RENDERER=cairo GTK_A11Y=atspi NO_AT_BRIDGE=0
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
