#!/bin/bash
# Shows Quillane.exe under Wine, on its shipped Quillane.ini, in a Wine
# virtual desktop on a new Xvfb (the desktop draws the caption bar that plain
# Xvfb, having no window manager, would not), and saves a PNG of it.
# Usage: scripts/screenshot.sh [output.png]   (default docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")

if [ -z "${QUILLANE_IN_XVFB:-}" ]; then
    scripts/install-deps.sh all
    cmake --preset win32 >/dev/null
    cmake --build --preset win32 --target Quillane >/dev/null
    QUILLANE_IN_XVFB=1 QUILLANE_NEW_XVFB=1 exec scripts/with-xvfb.sh "$0" "$output"
fi

. scripts/wine-env.sh
# Window names are UTF-8; in the C locale xdotool reads none of them.
export LC_ALL=C.UTF-8
wineserver -k 2>/dev/null || true
folder=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$folder"' EXIT
scripts/wine-prepare.sh
cp build/win32/bin/Quillane.exe Quillane.ini "$folder/"

wine explorer /desktop=Quillane,960x720 "$folder/Quillane.exe" >/dev/null 2>&1 &
for _ in $(seq 100); do
    xdotool search --name "Quillane" >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 2 # until the list has been drawn
desktop=$(xdotool search --name "Quillane" | head -n 1)
import -window "$desktop" "$output"
echo "saved $output"
