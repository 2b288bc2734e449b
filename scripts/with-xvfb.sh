#!/bin/bash
# Runs a command with DISPLAY set to a new Xvfb server of its own, which
# ends with the command. A display that is already set is used as it is.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${QUILLANE_NEW_XVFB:-}" ]; then
    exec "$@"
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
trap 'kill $xvfb 2>/dev/null || true' EXIT
DISPLAY=":$display" "$@"
