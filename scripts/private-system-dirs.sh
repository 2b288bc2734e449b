#!/bin/bash
# Runs a command where quillane can't change the machine: the machine-wide
# folders it creates when they are missing (/usr/share/templates,
# /usr/share/applications, /etc/xdg/autostart) would otherwise be made for
# real when it runs as root. In a private mount namespace, /usr/share and
# /etc become overlays whose changes go to a tmpfs on SCRATCH, and all of it
# ends with the command; SCRATCH itself stays empty.
#
# An ordinary user can't create those folders, so the command runs as it is,
# unless --always asks for the namespace anyway (an unprivileged user
# namespace then). --empty also lays an empty tmpfs over /usr/share and
# /etc/xdg, so that the command finds those folders missing. --root-home DIR
# gives root the home DIR in the namespace's password database (root makes
# folders only in its own home), in a namespace of its own in any case.
#
# Whether the command is already inside such a namespace is read from the
# mounts this process sees (/proc/self/mountinfo), never from anything the
# caller could set: a nested call runs the command at once, or with --empty
# in a further namespace that empties the folders.
#
# Exit status 77, with a message: no private mount namespace could be made.
# Usage: private-system-dirs.sh [--always] [--empty] [--root-home DIR] SCRATCH COMMAND...
#        private-system-dirs.sh --check   (0: this process is inside one)
set -euo pipefail

# The file system on top at a mount point in this namespace's mounts, as
# "TYPE SOURCE"; the last entry for a point is the one mounted over the rest.
top_mount() {
    awk -v point="$1" '{
        for (sep = 7; $sep != "-"; sep++) {}
        if ($5 == point) top = $(sep + 1) " " $(sep + 2)
    } END { print top }' /proc/self/mountinfo
}
# Throw-away: our overlay, or our empty tmpfs over it.
is_inside() {
    local dir
    for dir in /usr/share /etc; do
        case "$(top_mount "$dir")" in
        "overlay quillane-overlay" | "tmpfs quillane-empty") ;;
        *) return 1 ;;
        esac
    done
}

always="" empty="" root_home=""
while [ $# -gt 0 ]; do
    case "$1" in
    --check) is_inside; exit ;;
    --always) always=1; shift ;;
    --empty) empty=1; shift ;;
    --root-home) [ $# -ge 2 ] && [[ $2 == /* ]] || { echo "$0: --root-home takes an absolute path" >&2; exit 2; }
        root_home=$2; shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--always] [--empty] [--root-home DIR] SCRATCH COMMAND..." >&2; exit 2; }
scratch=$1
shift

overlays=1
if is_inside; then
    # Already inside: only --empty and --root-home have something left to do.
    [ -n "$root_home" ] || { [ -n "$empty" ] && [ "$(top_mount /usr/share)" != "tmpfs quillane-empty" ]; } \
        || exec "$@"
    overlays=""
elif [ "$(id -u)" -ne 0 ] && [ -z "$always" ]; then
    exec "$@"
fi

# Everything below runs inside the new namespace; a mount that fails stops
# it before the command runs.
inside='
set -euo pipefail
scratch=$1 empty=$2 overlays=$3 root_home=$4
shift 4
if [ -n "$overlays" ] || [ -n "$root_home" ]; then
    mount -t tmpfs -o mode=0700 quillane-scratch "$scratch"
fi
if [ -n "$overlays" ]; then
    for dir in /usr/share /etc; do
        name=${dir//\//_}
        mkdir "$scratch/$name" "$scratch/$name.work"
        mount -t overlay quillane-overlay \
            -o "lowerdir=$dir,upperdir=$scratch/$name,workdir=$scratch/$name.work" "$dir"
    done
fi
if [ -n "$empty" ]; then
    mkdir -p /etc/xdg
    mount -t tmpfs -o mode=0755 quillane-empty /usr/share
    mount -t tmpfs -o mode=0755 quillane-empty /etc/xdg
fi
if [ -n "$root_home" ]; then
    ROOT_HOME=$root_home awk -F: -v OFS=: '\''$1 == "root" { $6 = ENVIRON["ROOT_HOME"] } { print }'\'' \
        /etc/passwd >"$scratch/passwd"
    chmod 0644 "$scratch/passwd"
    mount --bind "$scratch/passwd" /etc/passwd
fi
# A command started inside /usr/share or /etc would still be in the folder
# beneath the new mounts: enter it again by name.
cd -P -- "$PWD"
exec "$@"
'
map_root=()
[ "$(id -u)" -eq 0 ] || map_root=(--map-root-user)
if ! reason=$(unshare "${map_root[@]}" --mount --propagation private true 2>&1); then
    reason=${reason#unshare: }
    # In a chroot "/" is no mount point: unshare can't make the namespace's
    # mounts private, the mount that holds "/" can't be seen (let alone
    # changed) from inside, a mount made under it could reach the machine's
    # own namespace through it, and the kernel makes no user namespace in a
    # chroot. No private namespace can be had there, for a reason worth
    # saying as it is.
    if [[ $reason == *"cannot change root filesystem propagation"* ]]; then
        reason="$reason: / is no mount point here, as in a chroot"
    fi
    echo "private-system-dirs.sh: no private mount namespace can be made here ($reason);" \
         "the machine-wide folders can't be kept off the machine" >&2
    exit 77
fi
status=0
unshare "${map_root[@]}" --mount --propagation private bash -c "$inside" bash "$scratch" "$empty" "$overlays" "$root_home" "$@" \
    || status=$?
exit "$status"
