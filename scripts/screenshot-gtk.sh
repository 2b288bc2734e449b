#!/bin/bash
# Shows quillane-gtk on its shipped Quillane.ini, with a new user's home, in
# a desktop of its own (scripts/with-desktop.sh: Xvfb and openbox), and
# saves a PNG of its window, frame and all. As root the machine-wide
# folders it would create stay off the machine (private-system-dirs.sh).
# Usage: scripts/screenshot-gtk.sh [output.png]   (default docs/screenshot-gtk.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot-gtk.png}")

if [ "${1:-}" != --inside ]; then
    scripts/install-deps.sh all
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target quillane-gtk >/dev/null
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-screenshot-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    mkdir "$scratch/system-dirs" "$scratch/program" "$scratch/user"
    cp build/linux/bin/quillane-gtk Quillane.ini "$scratch/program/"
    status=0
    scripts/private-system-dirs.sh "$scratch/system-dirs" scripts/with-desktop.sh \
        "$0" --inside "$output" "$scratch" || status=$?
    exit "$status"
fi
output=$2 scratch=$3
# A home that reads well in the picture.
mkdir -p "$scratch/user/home/user"
export LC_ALL=C.UTF-8 HOME=$scratch/user/home/user
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
"$scratch/program/quillane-gtk" &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Quillane Viewer$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "screenshot-gtk.sh: the window didn't show" >&2; exit 1; }
sleep 1
# The frame is the window's parent, as the window manager made it.
frame=$(xwininfo -tree -id "$window" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
import -window "$frame" "$output"
echo "saved $output"
