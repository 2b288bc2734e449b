#!/bin/bash
# Quillane.exe closed with a real key, typed through the X server (XTEST,
# by xdotool) into the Wine desktop that shows it: Return, Escape, or Alt+F4
# (the close box's system command). It must end with exit code 0.
# Usage: real_keys_test.sh QUILLANE_EXE QUILLANE_INI KEY   (on a DISPLAY)
set -euo pipefail
exe=$1 ini=$2 key=$3
here=$(cd "$(dirname "$0")" && pwd)
# Window names are UTF-8; in the C locale xdotool reads none of them.
export LC_ALL=C.UTF-8
. "$here/../../scripts/wine-env.sh"
. "$here/wine_desktop.sh"

folder=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
cp "$exe" "$folder/Quillane.exe"
cp "$ini" "$folder/Quillane.ini"

wine_start "$folder/Quillane.exe" "$folder/wine.log"

# The key goes to the X window under the pointer, and from there to the
# dialog. Until the dialog is up a key may be lost, so it is typed again
# after each second that the program is still running. The desktop is
# looked for at each try: one found as it ended is gone by the next.
for attempt in $(seq 10); do
    desktop=$(wine_desktop)
    xdotool mousemove --window "$desktop" 10 10 key "$key" || true
    for _ in $(seq 10); do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            echo "closed by $key after $attempt key press(es), exit code $status"
            exit "$status"
        fi
        sleep 0.1
    done
done
echo "Quillane.exe was still running after ten presses of $key; Wine said:"
tail -n 20 "$folder/wine.log"
exit 1
