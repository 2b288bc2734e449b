#!/bin/bash
# Shows quillane-gtk on its shipped Quillane.ini, with a new user's home, in
# a desktop of its own (scripts/with-desktop.sh: Xvfb and openbox), and
# saves a PNG of its window, frame and all: into the build tree, or over
# the tracked docs/screenshot-gtk.png with --docs.
#
# Root runs it in a private mount namespace (private-system-dirs.sh) where
# /usr/share and /etc are throw-away and root's home is the new user's,
# since root makes folders only in its own home, and the home reads
# /home/user in the picture; where no such namespace can be had it doesn't
# run. An ordinary user can't create the machine-wide folders anyway, so it
# runs as that user, with the home in a temporary folder. (In a user
# namespace of its own the user would be root there, and root's walk would
# refuse every folder on the way that belongs to the real root, /tmp first.)
# Installs only what the picture needs (install-deps.sh screenshot).
# Usage: scripts/screenshot-gtk.sh [--docs | OUTPUT.png]
#        (default build/linux/screenshot-gtk.png)
# The pointer rests outside the window, so that no row shows as hovered.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --inside ]; then
    case "${1:-}" in
    --docs) output=$PWD/docs/screenshot-gtk.png ;;
    -*) echo "usage: $0 [--docs | OUTPUT.png]" >&2; exit 2 ;;
    *) output=$(realpath -m "${1:-build/linux/screenshot-gtk.png}") ;;
    esac
    scripts/install-deps.sh screenshot
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target quillane-gtk >/dev/null
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-screenshot-XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    mkdir "$scratch/system-dirs" "$scratch/program" "$scratch/user"
    cp build/linux/bin/quillane-gtk Quillane.ini "$scratch/program/"
    inside=(scripts/with-desktop.sh "$0" --inside "$output" "$scratch")
    status=0
    if [ "$(id -u)" -eq 0 ]; then
        scripts/private-system-dirs.sh --root-home "$scratch/user/user" "$scratch/system-dirs" \
            "${inside[@]}" || status=$?
        if [ "$status" -eq 77 ]; then
            echo "screenshot-gtk.sh: as root, and without a private mount namespace (the line above says" \
                 "why); not run, so as not to run the program as root on the machine's own /usr/share and" \
                 "/etc. Run it as an ordinary user." >&2
        fi
    else
        "${inside[@]}" || status=$?
    fi
    exit "$status"
fi
output=$2 scratch=$3
# A home that reads well in the picture: as root, /home/user, the scratch
# folder laid over /home in this private mount namespace alone (the same
# directory as root's home here).
mkdir -p "$scratch/user/user"
export HOME=$scratch/user/user
if [ "$(id -u)" -eq 0 ] && mount --bind "$scratch/user" /home; then
    export HOME=/home/user
fi
export LC_ALL=C.UTF-8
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
xdotool mousemove 0 0
sleep 1
# The frame is the window's parent, as the window manager made it.
frame=$(xwininfo -tree -id "$window" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
import -window "$frame" "$output"
echo "saved $output"
