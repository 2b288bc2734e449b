#!/bin/bash
# Runs the Windows build's tests under Wine, on the X display in DISPLAY
# (scripts/with-xvfb.sh gives one), once in a 32-bit prefix and once in a
# 64-bit one, where Quillane.exe runs under WoW64 as on most Windows today:
# the test presets win32 and win64. Each prefix is made in the build tree,
# and its server and desktop are started before the tests and ended after
# them by CTest's fixture (Wine.ThePrefixIsReadyAndItsServerStarted,
# Wine.ThePrefixsServerEnds), so that nothing Wine starts outlives the run.
# Usage: scripts/wine-tests.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for arch in win32 win64; do
    echo "== Wine, $arch prefix"
    ctest --preset "$arch" "$@" || status=1
done
exit "$status"
