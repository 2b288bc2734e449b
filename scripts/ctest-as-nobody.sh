#!/bin/bash
# Runs a build tree's tests again as an ordinary user with no home
# (nobody, HOME=/nonexistent), as a Debian build machine and many
# contributors run them: what needs root or a home must skip, saying so, or
# work without. Run as root; the tree stays root's. The tests' lists are
# made first, as root, and CTest's own log goes to a tmpfs of nobody's, in a
# private mount namespace that ends with the run. A tree below a folder that
# nobody can't enter (root's clone in /root, 0700) is shown to nobody at its
# own path in that namespace: the folder is covered there by an empty one
# that leads to the tree alone, and nothing else of it. The tests that hold the
# Linux layer against Windows under Wine skip here: Wine runs a prefix only
# for its owner, and the build tree's prefixes are root's.
# Usage: scripts/ctest-as-nobody.sh BUILD_DIR [ctest arguments]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ctest arguments]" >&2; exit 2; }
build=$(realpath "$1")
shift
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root (as any other user the suite runs as that user already)" >&2; exit 2; }
ctest --test-dir "$build" -N >/dev/null
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# The tree the tests use: the build tree and its sources, wherever both are.
tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null) || true
tree=$(realpath -e "${tree:-$build}")
while [ "$tree" != / ] && [[ $build != "$tree" && $build != "$tree"/* ]]; do tree=$(dirname "$tree"); done
# The highest folder above it that nobody can't enter.
closed=
dir=$tree
while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    as_nobody test -x "$dir" || closed=$dir
done
# Short: some tests show paths of it on a terminal of 200 columns.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/nobody-XXXX")
trap 'rm -rf "$scratch"' EXIT
chmod 1777 "$scratch"
mkdir -p "$build/Testing"
unshare --mount --propagation private bash -c '
    set -euo pipefail
    build=$1 scratch=$2 tree=$3 closed=$4
    shift 4
    if [ -n "$closed" ]; then
        # The tree, held open while its path is covered, then bound back at
        # that path (from the open folder itself: its path no longer leads
        # to it).
        exec 3<"$tree"
        mount -t tmpfs -o mode=0755,size=64k quillane-path "$closed"
        (umask 022 && mkdir -p "$tree")
        mount --no-canonicalize --bind /proc/self/fd/3 "$tree"
        exec 3<&-
    fi
    setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$build/CTestTestfile.cmake" ||
        { echo "$0: nobody can'\''t read $build/CTestTestfile.cmake" >&2; exit 1; }
    mount -t tmpfs -o uid=65534,gid=65534,mode=0755 quillane-testing "$build/Testing"
    exec setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -u QUILLANE_PROFILE_PROBE -u QUILLANE_WINDOWS_LIST_PROBE -u QUILLANE_WINDOWS_LANGUAGE_PROBE \
        -u QUILLANE_WINE_RUN HOME=/nonexistent TMPDIR="$scratch" ctest --test-dir "$build" "$@"' "$0" "$build" "$scratch" "$tree" "$closed" "$@"
