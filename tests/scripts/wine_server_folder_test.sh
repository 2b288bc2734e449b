#!/bin/bash
# With Debian 13's Wine, whose server keeps its folder in /tmp, ending the
# server (quillane_wine_end, scripts/wine-env.sh) takes that folder with it:
# only the one the prefix names, only this user's own, never through a
# link; with any other Wine, nothing in /tmp. Wine itself is stood in for
# by programs that say which Wine they are. The machine's /tmp is, for the
# test, a folder of its own mounted over /tmp in a mount namespace of the
# test's (as root only).
# Usage: wine_server_folder_test.sh SOURCE
set -euo pipefail
source=$1
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skipped: the machine's /tmp is stood in for by a mount, which needs root and a private mount namespace"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-wine-folder-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# One case: the Wine that says VERSION, a prefix naming NAME, and what
# /tmp holds (made by SETUP, run in it); prints what /tmp holds after,
# and whether the prefix still names a folder.
ended() { # version name setup
    rm -rf "$work/machine-tmp"
    mkdir -m 1777 "$work/machine-tmp"
    # The stand-in Wine and the build tree lie in the stand-in /tmp, the only
    # part of the test's folder in sight once it is mounted there (the test's
    # folder may itself be below /tmp), in a folder the listing passes over.
    local case=$work/machine-tmp/.case
    mkdir -p "$case/tools" "$case/build/wineprefix-win32"
    printf '#!/bin/sh\necho "%s"\n' "$1" >"$case/tools/wine"
    printf '#!/bin/sh\nexit 0\n' >"$case/tools/wineserver"
    chmod +x "$case/tools/wine" "$case/tools/wineserver"
    cp "$source/scripts/wine-env.sh" "$case/wine-env.sh"
    printf '%s' "$2" >"$case/build/wineprefix-win32/wineserver"
    (cd "$work/machine-tmp" && sh -c "$3")
    unshare --mount --propagation private bash -c '
        mount --bind "$1" /tmp
        export PATH="/tmp/.case/tools:$PATH" QUILLANE_WINE_ROOT=/tmp/.case/build
        . /tmp/.case/wine-env.sh
        quillane_wine_end' bash "$work/machine-tmp"
    (cd "$work/machine-tmp" && find . -mindepth 1 -maxdepth 1 ! -name .case -printf '%P\n' | sort | tr '\n' ' ')
    [ -e "$case/build/wineprefix-win32/wineserver" ] && echo "named" || echo "forgotten"
}
debian10="wine-10.0 (Debian 10.0~repack-6)"
while IFS='|' read -r what version name setup expected; do
    got=$(ended "$version" "$name" "$setup")
    [ "$got" = "$expected" ] || fail "$what: /tmp and the prefix are '$got', not '$expected'"
done <<EOF
the prefix's own folder goes|$debian10|wine-AbC123|mkdir -p wine-AbC123/server-1-2 other|other forgotten
another Wine keeps its folder elsewhere|wine-8.0 (Debian 8.0~repack-4)|wine-AbC123|mkdir wine-AbC123|wine-AbC123 named
a name that isn't Wine's own kind|$debian10|..|mkdir keep|keep named
a name with a slash|$debian10|wine-ab/../keep|mkdir keep wine-ab|keep wine-ab named
another user's folder|$debian10|wine-AbC123|mkdir wine-AbC123 && chown 65534 wine-AbC123|wine-AbC123 forgotten
a link in the folder's place|$debian10|wine-AbC123|mkdir keep && ln -s keep wine-AbC123|keep wine-AbC123 forgotten
EOF
exit "$status"
