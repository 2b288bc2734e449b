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
# /etc/xdg, so that the command finds those folders missing.
#
# Exit status 77, with a message: no private mount namespace could be made.
# Usage: private-system-dirs.sh [--always] [--empty] SCRATCH COMMAND...
set -euo pipefail

always="" empty=""
while [ $# -gt 0 ]; do
    case "$1" in
    --always) always=1; shift ;;
    --empty) empty=1; shift ;;
    *) break ;;
    esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--always] [--empty] SCRATCH COMMAND..." >&2; exit 2; }
scratch=$1
shift

if [ "${QUILLANE_PRIVATE_SYSTEM_DIRS:-}" = 1 ]; then
    exec "$@" # already inside
fi
if [ "$(id -u)" -ne 0 ] && [ -z "$always" ]; then
    exec "$@"
fi

# Everything below runs inside the new namespace; a mount that fails stops
# it before the command runs.
inside='
set -euo pipefail
scratch=$1 empty=$2
shift 2
mount -t tmpfs -o mode=0700 quillane-scratch "$scratch"
for dir in /usr/share /etc; do
    name=${dir//\//_}
    mkdir "$scratch/$name" "$scratch/$name.work"
    mount -t overlay quillane-overlay \
        -o "lowerdir=$dir,upperdir=$scratch/$name,workdir=$scratch/$name.work" "$dir"
done
if [ -n "$empty" ]; then
    mkdir -p /etc/xdg
    mount -t tmpfs -o mode=0755 quillane-empty /usr/share
    mount -t tmpfs -o mode=0755 quillane-empty /etc/xdg
fi
export QUILLANE_PRIVATE_SYSTEM_DIRS=1
exec "$@"
'
map_root=()
[ "$(id -u)" -eq 0 ] || map_root=(--map-root-user)
if ! unshare "${map_root[@]}" --mount --propagation private true 2>/dev/null; then
    echo "private-system-dirs.sh: no private mount namespace can be made here (unshare --mount failed);" \
         "the machine-wide folders can't be kept off the machine" >&2
    exit 77
fi
status=0
unshare "${map_root[@]}" --mount --propagation private bash -c "$inside" bash "$scratch" "$empty" "$@" || status=$?
exit "$status"
