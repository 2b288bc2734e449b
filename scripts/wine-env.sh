# Sourced: points Wine at the build tree's own prefix and home, so that a run
# never depends on, or changes, a prefix or a home left on the machine.
# QUILLANE_WINE_ROOT names the build tree (build/win32 by default);
# QUILLANE_WINE_ARCH the kind of prefix: win32, a 32-bit Windows, or win64,
# a 64-bit one where 32-bit programs run under WoW64 (win32 by default).
quillane_root=$(cd "$(dirname "${BASH_SOURCE[0]:-$0}")/.." && pwd)
: "${QUILLANE_WINE_ROOT:=$quillane_root/build/win32}"
: "${QUILLANE_WINE_ARCH:=win32}"
export QUILLANE_WINE_ARCH
mkdir -p "$QUILLANE_WINE_ROOT/wine-home-$QUILLANE_WINE_ARCH" "$QUILLANE_WINE_ROOT/wineprefix-$QUILLANE_WINE_ARCH"
export WINEPREFIX="$QUILLANE_WINE_ROOT/wineprefix-$QUILLANE_WINE_ARCH"
export WINEARCH="$QUILLANE_WINE_ARCH"
export HOME="$QUILLANE_WINE_ROOT/wine-home-$QUILLANE_WINE_ARCH"
# Debian's Wine keeps its server's socket and lock in /run/user/UID/wine
# where that folder exists, else in a folder wine-XXXXXX under TMPDIR (/tmp
# when unset) that the prefix's file "wineserver" names: TMPDIR puts it in
# the build tree too, not in the machine's /tmp.
# Not with Debian 13's Wine (10.0~repack-6): its version of that change
# frees the very string that secure_getenv("TMPDIR") returned, so with
# TMPDIR set, whatever it names, every Wine program dies as it starts (of
# SIGSEGV in a new prefix, of "free(): invalid pointer" once the prefix
# names its folder), and with it unset runs. With that Wine TMPDIR is left
# unset and the folder goes in /tmp: it runs here only in a Debian 13 root
# (scripts/debian-root.sh), whose /tmp is the run's own.
# There the folder goes when the server ends (quillane_wine_end), as a
# reboot would take it, so that on a Debian 13 machine too the run leaves
# nothing in /tmp.
quillane_wine_server_in_tmp=""
case $(wine --version 2>/dev/null) in
*"(Debian 10."*)
    unset TMPDIR
    quillane_wine_server_in_tmp=1
    ;;
*)
    mkdir -p "$QUILLANE_WINE_ROOT/wine-tmp-$QUILLANE_WINE_ARCH"
    export TMPDIR="$QUILLANE_WINE_ROOT/wine-tmp-$QUILLANE_WINE_ARCH"
    ;;
esac
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset quillane_root

# Ends the prefix's server and waits for it to be gone. Where its folder is
# in /tmp, the folder goes too, once no server uses it: only the one that
# the prefix names, and only where it is this user's own folder there. The
# prefix's note of it goes with it: the next server makes a new one.
quillane_wine_end() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    [ -n "$quillane_wine_server_in_tmp" ] || return 0
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    case $name in
    wine-[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]) ;;
    *) return 0 ;;
    esac
    if [ -d "/tmp/$name" ] && [ ! -L "/tmp/$name" ] && [ -O "/tmp/$name" ]; then
        rm -rf --one-file-system "/tmp/$name"
    fi
    rm -f "$WINEPREFIX/wineserver"
}
