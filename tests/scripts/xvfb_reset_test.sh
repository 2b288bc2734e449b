#!/bin/bash
# scripts/with-xvfb.sh's server doesn't reset when its last client leaves:
# a client that connects while it resets is turned away ("Failed to open
# the display"), as a window manager starting beside a short-lived tool
# was. One client sets a property on the root and leaves; the next must
# still find it there, as it does only where the server kept its state.
# Usage: xvfb_reset_test.sh SOURCE
set -euo pipefail
for tool in Xvfb xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
said=$(QUILLANE_NEW_XVFB=1 "$1/scripts/with-xvfb.sh" sh -c \
    'xprop -root -f CUT_BUFFER0 8s -set CUT_BUFFER0 kept && xprop -root CUT_BUFFER0' 2>&1) || true
if [ "$said" != 'CUT_BUFFER0(STRING) = "kept"' ]; then
    echo "FAIL: the root's property was gone once the client that set it had left: $said"
    exit 1
fi
