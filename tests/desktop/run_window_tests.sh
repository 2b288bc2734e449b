#!/bin/bash
# The window tests in a desktop of their own (scripts/with-desktop.sh), and
# as root where /usr/share and /etc, which the shipped list names, are
# throw-away (scripts/private-system-dirs.sh).
# Usage: run_window_tests.sh SOURCE GTK PLAIN PROBE INI [unittest arguments]
set -euo pipefail
source=$1
export QUILLANE_GTK=$2 QUILLANE_PLAIN=$3 QUILLANE_PROBE=$4 QUILLANE_INI=$5
shift 5
# What a build machine without the test-only packages lacks: the tests
# skip there (CTest's skip code) rather than fail.
for tool in /usr/bin/python3 Xvfb openbox dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: no $tool here, which the window tests need (Debian's xvfb, openbox, dbus and python3)"
        exit 77
    fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-window-tests-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
"$source/scripts/private-system-dirs.sh" "$scratch" "$source/scripts/with-desktop.sh" \
    /usr/bin/python3 "$source/tests/desktop/window_test.py" "$@" || status=$?
[ "$status" -ne 77 ] || echo "skipped: as root, and no private mount namespace in which /usr/share and /etc are throw-away"
exit "$status"
