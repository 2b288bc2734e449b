#!/bin/bash
# Builds quillane for Linux, and quillane-gtk where GTK 4 is installed (as
# CMake finds it, through pkg-config), and runs quillane on the shipped
# Quillane.ini, in a new home of its own that goes with the run: the
# folders it lists that don't exist yet are made there, not in the caller's
# home. As root it runs where /usr/share and /etc are throw-away overlays
# too, with that home as root's (root makes folders only in its own home).
#
# Root in a clone that another user owns builds as that user, so that the
# build tree stays the owner's to change and to build in again; only the
# missing packages are installed, and the program run, as root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh linux >&2
as_owner=()
owner=$(stat -c %u .)
if [ "$(id -u)" -eq 0 ] && [ "$owner" -ne 0 ]; then
    home=$(getent passwd "$owner" | cut -d: -f6)
    as_owner=(setpriv --reuid="$owner" --regid="$(stat -c %g .)" --clear-groups
              env HOME="${home:-/nonexistent}")
    # A build tree left by an earlier run as root can't be built in by its owner.
    if [ -n "$(find build -maxdepth 2 ! -user "$owner" -print -quit 2>/dev/null)" ]; then
        echo "run.sh: build/ holds files that aren't $(id -un "$owner" 2>/dev/null || echo "$owner")'s," \
             "from an earlier run as root; remove build/ (or chown it back) and run this again" >&2
        exit 1
    fi
fi
"${as_owner[@]}" cmake --preset linux >/dev/null
# The window is built only where CMake will find what it needs (see
# src/desktop/CMakeLists.txt); the packages for the terminal's program are
# all that this script installs.
targets=(quillane)
if command -v pkg-config >/dev/null && pkg-config --exists gtk4 gtk4-x11 x11; then
    targets+=(quillane-gtk)
fi
"${as_owner[@]}" cmake --build --preset linux --target "${targets[@]}" >/dev/null
window_note() {
    if [ ${#targets[@]} -gt 1 ]; then
        echo "run.sh: build/linux/bin/quillane-gtk shows the list in a window, in your own home" >&2
    else
        echo "run.sh: quillane-gtk, the window, is built where GTK 4 is installed: apt-get install libgtk-4-dev," \
             "then run this again" >&2
    fi
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/system-dirs"
run=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$scratch/home" build/linux/bin/quillane)
status=0
if [ "$(id -u)" -ne 0 ]; then
    "${run[@]}" || status=$?
    window_note
    exit "$status"
fi
scripts/private-system-dirs.sh --root-home "$scratch/home" "$scratch/system-dirs" "${run[@]}" || status=$?
if [ "$status" -eq 77 ]; then
    echo "run.sh: as root, and without a private mount namespace (the line above says why); not run," \
         "so as not to run the program as root on the machine's own /usr/share and /etc. Run it as an" \
         "ordinary user." >&2
else
    window_note
fi
exit "$status"
