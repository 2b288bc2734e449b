#!/bin/bash
# The Wine prefix that a build tree's tests share, as CTest fixtures run it
# (FIXTURES_SETUP, FIXTURES_CLEANUP in tests/CMakeLists.txt), in the prefix
# that scripts/wine-env.sh names (QUILLANE_WINE_ARCH: win32 or win64):
#   prepare  the prefix made and set up (scripts/wine-prepare.sh), for the
#            Linux tests that run the Windows probes; skipped where the
#            test command names no probes to run (QUILLANE_WINE_RUN unset)
#   start    the prefix prepared, then one wineserver for the whole run,
#            its services and the virtual desktop started before the tests,
#            not by the first few of them at once (which was seen to leave a
#            test program hanging at exit); on the X display in DISPLAY
#   end      the prefix's server ended, and waited for, so that nothing
#            Wine started outlives the tests
# Usage: scripts/wine-fixture.sh prepare|start|end
set -euo pipefail
here=$(dirname "$0")
case ${1:-} in
prepare)
    if [ -z "${QUILLANE_WINE_RUN:-}" ]; then
        echo "skipped: QUILLANE_WINE_RUN is not set: no Windows probes to run under Wine"
        exit 77
    fi
    exec "$here/wine-prepare.sh"
    ;;
start)
    . "$here/wine-env.sh"
    # A server left from an earlier run would keep that run's display.
    wineserver -k 2>/dev/null || true
    "$here/wine-prepare.sh"
    # The server and the desktop outlive this step: their output goes
    # nowhere, so that CTest, which waits for the end of the step's output,
    # doesn't wait for them.
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot >/dev/null 2>&1 </dev/null
    echo "the $QUILLANE_WINE_ARCH prefix is ready, its server started: $WINEPREFIX"
    ;;
end)
    . "$here/wine-env.sh"
    quillane_wine_end
    echo "the $QUILLANE_WINE_ARCH prefix's server has ended"
    ;;
*)
    echo "usage: $0 prepare|start|end" >&2
    exit 2
    ;;
esac
