#!/bin/bash
# Ctrl+C in Quillane.exe's list, typed through the X server (XTEST, by
# xdotool) into the Wine desktop that shows it, after Tab (into the list)
# and Home (its first line): the line's path reaches X's own clipboard,
# where any X program reads it (xclip, as a user's paste would).
# Usage: copy_key_test.sh QUILLANE_EXE   (on a DISPLAY)
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
. "$here/../../scripts/wine-env.sh"
. "$here/wine_desktop.sh"

folder=$(mktemp -d)
pid="" holder=""
trap 'for p in $pid $holder; do kill "$p" 2>/dev/null || true; done; rm -rf "$folder"' EXIT
cp "$exe" "$folder/Quillane.exe"
printf '[Quillane]\r\nFonts=20\r\n' > "$folder/Quillane.ini"
# The fonts folder as this prefix has it.
windir=$(wine cmd /c echo %windir% 2>/dev/null | tr -d '\r\n')
expected="$windir\\Fonts"

# Something else on the clipboard first, held by an xclip of this test's
# own, which ends when another client takes the clipboard from it.
printf 'the clipboard as it was' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
holder=$!

wine_start "$folder/Quillane.exe" "$folder/wine.log"
# Until the dialog is up keys may be lost, so they are typed again after
# each second without the path. A try that finds the focus on the list, after
# a Tab of a try cut short, moves it back to OK; the next one finds OK. The
# desktop is looked for at each try: one found as it ended is gone by the
# next.
seen=""
for attempt in $(seq 10); do
    desktop=$(wine_desktop)
    xdotool mousemove --window "$desktop" 10 10 key Tab Home ctrl+c || true
    for _ in $(seq 10); do
        seen=$(xclip -o -selection clipboard 2>/dev/null || true)
        if [ "$seen" = "$expected" ]; then
            echo "Ctrl+C put \"$seen\" on X's clipboard after $attempt tries"
            kill -0 "$pid" || { echo "but Quillane.exe has ended"; exit 1; }
            xdotool key Escape
            wait "$pid"
            exit 0
        fi
        sleep 0.1
    done
done
echo "X's clipboard holds \"$seen\", not \"$expected\"; Wine said:"
tail -n 20 "$folder/wine.log"
exit 1
