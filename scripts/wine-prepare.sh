#!/bin/bash
# Makes the build tree's Wine prefix ready for the tests: created once, then
# set to show every window in a virtual desktop. That desktop draws caption
# bars, as Windows does, and spares each closing window X11's wait for a
# window manager that isn't there (two seconds a dialog under plain Xvfb).
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
# The desktop that wineboot started is not yet the virtual one, and lives as
# long as its server: end both, so that the next program starts afresh.
quillane_wine_end
