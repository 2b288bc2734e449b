#!/bin/bash
# Runs a command with a /tmp of its own and fails if the command left
# anything in it: a tmux socket, a Wine server's folder, an X socket, a
# file. Other work on the machine writes to the machine's /tmp as it likes
# and plays no part.
#
# As root the command runs in a private mount namespace where a fresh
# folder, /tmp/quillane-tmp-XXXXXX/tmp on the machine, is mounted over /tmp;
# what is in that folder when the command ends is what the command left.
# Everything the command starts, in namespaces of its own or not, sees that
# /tmp. The folder goes with the run. A command started in a folder below
# /tmp still runs there, at the same path.
#
# An ordinary user can't mount: /tmp is the machine's, and the command's
# leftovers are told apart as well as they can be, as the entries of /tmp
# (and of the folders tmux, Wine and X keep there) that this user owns and
# that weren't there before. Other work of the same user that creates such
# entries meanwhile would count; the message says so.
#
# In the command's environment QUILLANE_RUN_TMP names the /tmp it is judged
# on (/tmp as it sees it). Exit status: the command's, or 1 where it
# succeeded and left something behind.
# Usage: with-private-tmp.sh COMMAND...
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }

# The entries of a /tmp, given as the folder that holds them, one level
# down in the folders that tmux (tmux-UID), Wine's server (.wine-UID) and X
# (.X11-unix, .ICE-unix) keep there; extra find arguments narrow them.
entries() { # dir [find tests...]
    local dir=$1
    shift
    {
        find "$dir" -mindepth 1 -maxdepth 1 "$@"
        find "$dir"/tmux-* "$dir"/.wine-* "$dir"/.X11-unix "$dir"/.ICE-unix -mindepth 1 -maxdepth 1 "$@" 2>/dev/null
    } | sed "s|^$dir/|/tmp/|" | sort || true
}

if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    run_root=$(mktemp -d /tmp/quillane-tmp-XXXXXX)
    trap 'rm -rf --one-file-system "$run_root"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    chmod 0755 "$run_root"
    # As the machine's /tmp is: open to every user, each entry its owner's.
    mkdir -m 1777 "$run_root/tmp"
    # A command started in a folder below /tmp (a clone in /tmp, say) keeps
    # that folder: it is mounted again at its own path in the new /tmp,
    # from the working directory, which the new mount hides but doesn't
    # take away (a path that mount made canonical would name the new one).
    here=$(pwd -P)
    inside='
        fresh=$1 here=$2
        shift 2
        mount --bind "$fresh" /tmp
        case $here in
        /tmp/?*) mkdir -p "$here" && mount --no-canonicalize --bind . "$here" ;;
        esac
        cd -P -- "$here"
        exec "$@"'
    status=0
    QUILLANE_RUN_TMP=/tmp TMPDIR=/tmp unshare --mount --propagation private \
        sh -c "$inside" sh "$run_root/tmp" "$here" "$@" || status=$?
    # The folders made for that mount are the run's own, not leftovers.
    case $here in
    /tmp/?*)
        dir=$run_root$here
        while [ "$dir" != "$run_root/tmp" ] && rmdir "$dir" 2>/dev/null; do dir=$(dirname "$dir"); done ;;
    esac
    left=$(entries "$run_root/tmp")
    note=""
else
    before=$(entries /tmp -user "$(id -u)")
    status=0
    QUILLANE_RUN_TMP=/tmp "$@" || status=$?
    left=$(comm -13 <(echo "$before") <(entries /tmp -user "$(id -u)"))
    note=" (as $(id -un), in the machine's /tmp: new entries of this user, which other work of the same user may have made)"
fi
if [ -n "$left" ]; then
    echo "FAIL: the run left these behind in its /tmp$note:"
    echo "$left"
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
