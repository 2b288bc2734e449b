#!/bin/bash
# scripts/with-desktop.sh starts its command only once the window manager
# handles events, not as soon as it has started: a window mapped before
# that may never be shown. openbox is stood in for by a script on PATH that
# sets the root's desktop names as openbox does when it starts; the one
# that answers puts them back whenever they are taken away, the one that
# doesn't leaves them gone, as openbox did while it slept on its events.
# Usage: desktop_ready_test.sh SOURCE
set -euo pipefail
script=$1/scripts/with-desktop.sh
for tool in Xvfb xprop xev dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-desktop-ready-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
names() { printf 'xprop -root -f _NET_DESKTOP_NAMES 8u -set _NET_DESKTOP_NAMES "desktop 1"\n'; }
for kind in answering sleeping; do
    mkdir "$work/$kind"
    {
        echo '#!/bin/bash'
        # Connected for as long as it runs, as a window manager is: the
        # server resets, root properties and all, when its last client
        # leaves.
        echo 'xev -root >/dev/null 2>&1 &'
        names
        if [ "$kind" = answering ]; then
            echo 'while sleep 0.02; do'
            echo '    xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q = || '"$(names)"
            echo 'done'
        else
            echo 'exec sleep 60'
        fi
    } >"$work/$kind/openbox"
    chmod +x "$work/$kind/openbox"
done
status=0
for kind in answering sleeping; do
    said=$(PATH="$work/$kind:$PATH" QUILLANE_NEW_XVFB=1 "$script" sh -c 'echo ran >"$1"' sh "$work/$kind.ran" 2>&1) \
        && ended=0 || ended=$?
    case $kind in
    answering)
        if [ "$ended" -ne 0 ] || [ ! -e "$work/$kind.ran" ]; then
            echo "FAIL: with a window manager that answers, the command didn't run (exit $ended): $said"
            status=1
        fi ;;
    sleeping)
        if [ "$ended" -eq 0 ] || [ -e "$work/$kind.ran" ]; then
            echo "FAIL: with a window manager that doesn't answer, the command ran (exit $ended)"
            status=1
        elif [[ $said != *"openbox didn't answer on display :"* ]]; then
            echo "FAIL: the refusal doesn't say what waited: $said"
            status=1
        fi ;;
    esac
done
exit "$status"
