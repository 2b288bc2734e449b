#!/bin/bash
# Runs a command with DISPLAY set to a new Xvfb server of its own, which
# ends with the command. A display that is already set is used as it is.
# The screen is 1280x1024 unless QUILLANE_XVFB_SCREEN says otherwise (WxHxD).
#
# The server's lock file and socket (/tmp/.X*-lock, /tmp/.X11-unix) would
# go in the machine's /tmp: where a private mount namespace can be had, the
# server sees a /tmp of its own instead, a scratch folder that goes with it.
# Clients reach it all the same, by its abstract socket, and a display that
# another server holds is passed over as ever.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${QUILLANE_NEW_XVFB:-}" ]; then
    exec "$@"
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-xvfb-XXXXXX")
xvfb=""
trap '[ -z "$xvfb" ] || { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }; rm -rf "$scratch"' EXIT
mkfifo "$scratch/display"
mkdir "$scratch/tmp"
map_root=()
[ "$(id -u)" -eq 0 ] || map_root=(--map-root-user)
# No socket in the file system either (-nolisten unix): clients reach the
# server by its abstract socket, and where no private /tmp can be had (a
# user in a chroot or a container) Xvfb would otherwise make a
# /tmp/.X11-unix that outlives it. No reset when the last client leaves
# (-noreset): a client that connects while the server resets is turned
# away ("Failed to open the display"), as a window manager starting beside
# a short-lived tool was, and a reset throws away the root's properties.
server=(Xvfb -displayfd 3 -screen 0 "${QUILLANE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -nolisten unix -noreset)
if unshare "${map_root[@]}" --mount --propagation private true 2>/dev/null; then
    # exec keeps the pid the server's, so that the kill above reaches it.
    unshare "${map_root[@]}" --mount --propagation private \
        sh -c 'mount --bind "$1" /tmp && shift && exec "$@"' sh "$scratch/tmp" "${server[@]}" \
        3>"$scratch/display" >/dev/null 2>&1 &
else
    "${server[@]}" 3>"$scratch/display" >/dev/null 2>&1 &
fi
xvfb=$!
read -r display <"$scratch/display"
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
