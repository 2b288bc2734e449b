#!/bin/bash
# Ctrl+C in Quillane.exe's list, typed through the X server (XTEST, by
# xdotool) into the Wine desktop that shows it, after Tab (into the list)
# and Home (its first line): the line's path reaches X's own clipboard,
# where any X program reads it (xclip, as a user's paste would), and it is
# still there once the program has ended, as on Windows the system keeps
# it. With a keyboard layout (setxkbmap's, e.g. "ru,us") the display has
# that layout while the test runs, and the copy key is typed by its
# keycode: 54, the key marked C, which in a Russian layout is Cyrillic es.
# Usage: copy_key_test.sh QUILLANE_EXE [LAYOUT]   (on a DISPLAY)
set -euo pipefail
exe=$1 layout=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
. "$here/../../scripts/wine-env.sh"
. "$here/wine_desktop.sh"

folder=$(mktemp -d)
pid="" holder="" restore=""
trap 'for p in $pid $holder; do kill "$p" 2>/dev/null || true; done
      [ -z "$restore" ] || setxkbmap -layout "$restore" || true; rm -rf "$folder"' EXIT
copy_key=ctrl+c
if [ -n "$layout" ]; then
    restore=$(setxkbmap -query | sed -n 's/^layout: *//p')
    restore=${restore:-us}
    setxkbmap -layout "$layout"
    copy_key=ctrl+54
    echo "keyboard layout $(setxkbmap -query | sed -n 's/^layout: *//p')"
fi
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
    xdotool mousemove --window "$desktop" 10 10 key Tab Home "$copy_key" || true
    for _ in $(seq 10); do
        seen=$(xclip -o -selection clipboard 2>/dev/null || true)
        if [ "$seen" = "$expected" ]; then
            echo "$copy_key put \"$seen\" on X's clipboard after $attempt tries"
            kill -0 "$pid" || { echo "but Quillane.exe has ended"; exit 1; }
            xdotool key Escape
            wait "$pid"
            pid=""
            after=$(xclip -o -selection clipboard 2>/dev/null || true)
            if [ "$after" != "$expected" ]; then
                echo "once Quillane.exe had ended, X's clipboard held \"$after\""
                exit 1
            fi
            echo "and it was still there once Quillane.exe had ended"
            exit 0
        fi
        sleep 0.1
    done
done
echo "X's clipboard holds \"$seen\", not \"$expected\"; Wine said:"
tail -n 20 "$folder/wine.log"
exit 1
