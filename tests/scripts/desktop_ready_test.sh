#!/bin/bash
# scripts/with-desktop.sh starts its command only once the window manager
# handles events, not as soon as it has started: a window mapped before
# that may never be shown. openbox is stood in for by a script on PATH that
# sets the root's desktop names as openbox does when it starts. The one
# that answers puts them back whenever they are taken away; the one that
# sleeps leaves them gone, as openbox did while it slept on its events; the
# one that ends does so as openbox does when the display turns it away.
# Usage: desktop_ready_test.sh SOURCE
set -euo pipefail
script=$1/scripts/with-desktop.sh
for tool in Xvfb xprop dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-desktop-ready-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
names='xprop -root -f _NET_DESKTOP_NAMES 8u -set _NET_DESKTOP_NAMES "desktop 1"'
declare -A body=(
    [answering]="$names
while sleep 0.02; do xprop -root _NET_DESKTOP_NAMES | grep -q = || $names; done"
    [sleeping]="$names
exec sleep 60"
    [ending]='echo "Openbox-Message: Failed to open the display from the DISPLAY environment variable." >&2
exit 1'
)
# What with-desktop.sh must say and do with each: its exit status, whether
# the command ran, and the words of its refusal.
declare -A status_of=([answering]=0 [sleeping]=1 [ending]=1)
declare -A ran_of=([answering]=yes [sleeping]=no [ending]=no)
declare -A said_of=([answering]='*'
    [sleeping]="*with-desktop.sh: openbox didn't answer on display :*within 15 s*"
    [ending]="*with-desktop.sh: openbox ended on display :*before it answered: Openbox-Message: Failed to open the display*")
failed=0
for kind in answering sleeping ending; do
    mkdir "$work/$kind"
    printf '#!/bin/bash\n%s\n' "${body[$kind]}" >"$work/$kind/openbox"
    chmod +x "$work/$kind/openbox"
    said=$(PATH="$work/$kind:$PATH" QUILLANE_NEW_XVFB=1 "$script" sh -c 'echo ran >"$1"' sh "$work/$kind.ran" 2>&1) \
        && ended=0 || ended=$?
    ran=no
    [ -e "$work/$kind.ran" ] && ran=yes
    if [ "$ran" != "${ran_of[$kind]}" ] || [ "$ended" -ne "${status_of[$kind]}" ]; then
        echo "FAIL: with a window manager that is $kind, the command ran: $ran, and the exit status was $ended: $said"
        failed=1
    fi
    # shellcheck disable=SC2053 # the expected words are a pattern
    if [[ $said != ${said_of[$kind]} ]]; then
        echo "FAIL: with a window manager that is $kind, the refusal was: $said"
        failed=1
    fi
done
exit "$failed"
