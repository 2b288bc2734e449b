#!/bin/bash
# The dialog's module is built with a mode of its own, whatever the umask of
# the build: under Debian's umask 0002 for users, a module left
# group-writable would be refused by a loader that accepts no group but the
# owner's private one. The project is configured and the module built in a
# folder of the test's own, under umask 0002.
# Usage: module_mode_test.sh CMAKE SOURCE_DIR GENERATOR CXX_COMPILER
set -euo pipefail
cmake=$1 source=$2 generator=$3 compiler=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 0002
if ! "$cmake" -S "$source" -B "$work/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_BUILD_TESTS=OFF >"$work/configure.log" 2>&1; then
    tail -30 "$work/configure.log"
    exit 1
fi
if ! "$cmake" --build "$work/build" --target quillane_curses_dialog >"$work/build.log" 2>&1; then
    tail -30 "$work/build.log"
    exit 1
fi
modules=$work/build/bin/modules
modes=$(cd "$modules/.." && stat -c '%A %n' modules modules/quillane-dialog.so)
echo "$modes"
expected="drwxr-xr-x modules
-rw-r--r-- modules/quillane-dialog.so"
if [ "$modes" != "$expected" ]; then
    echo "FAIL: built under umask 0002, the module and its folder are not as they are installed:"
    echo "$expected"
    exit 1
fi
