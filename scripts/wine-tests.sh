#!/bin/bash
# Runs the Windows build's tests under Wine, on the X display in DISPLAY
# (scripts/with-xvfb.sh gives one), once in a 32-bit prefix and once in a
# 64-bit one, where Quillane.exe runs under WoW64 as on most Windows today.
# Each prefix is made in the build tree. Everything Wine starts here, its
# server and its desktop among them, belongs to this run and ends with it.
# Usage: scripts/wine-tests.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for arch in win32 win64; do
    echo "== Wine, $arch prefix"
    (
        export QUILLANE_WINE_ARCH=$arch
        . scripts/wine-env.sh
        # A server left from an earlier run would keep that run's display.
        wineserver -k 2>/dev/null || true
        scripts/wine-prepare.sh
        # One wineserver for the whole run instead of one per test program,
        # its services and the virtual desktop started before the tests, not
        # by the first few of them at once (which was seen to leave a test
        # program hanging at exit).
        wineserver -p
        # Ended, and waited for, so that nothing of the run outlives it.
        trap quillane_wine_end EXIT
        wineboot >/dev/null 2>&1
        # Where the test command collects results, each prefix's go there.
        results=()
        [ -z "${QUILLANE_TEST_RESULTS:-}" ] || results=(--output-junit "$QUILLANE_TEST_RESULTS/wine-$arch.xml")
        ctest --preset win32 "${results[@]}" "$@"
    ) || status=1
done
exit "$status"
