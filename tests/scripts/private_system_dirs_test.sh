#!/bin/bash
# scripts/private-system-dirs.sh decides from the mounts it sees, not from
# anything the caller sets: the command always runs on throw-away
# /usr/share and /etc, a nested --empty empties them, and a command started
# inside /usr/share writes to the overlay.
# Usage: private_system_dirs_test.sh SOURCE
set -euo pipefail
script=$1/scripts/private-system-dirs.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-system-dirs-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/scratch" "$work/nested"
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! "$script" --always "$work/scratch" true 2>"$work/err"; then
    echo "skipped: $(cat "$work/err")"
    exit 77
fi
"$script" --check && fail "--check says this process, outside, is inside"

# A variable that once meant "already inside" changes nothing now.
QUILLANE_PRIVATE_SYSTEM_DIRS=1 "$script" --always "$work/scratch" "$script" --check \
    || fail "the command ran without the overlays"

# Nested: the outer overlays stay, and --empty empties the folders.
inner='"$1" --check || exit 3; "$1" --empty "$2" sh -c "[ -z \"\$(ls -A /usr/share)\" ] && [ -z \"\$(ls -A /etc/xdg)\" ]"'
"$script" --always "$work/scratch" bash -c "$inner" bash "$script" "$work/nested" \
    || fail "a nested --empty didn't empty /usr/share and /etc/xdg"

# Started in /usr/share, the command's writes go to the overlay.
name=quillane-probe-$$-$RANDOM
(cd /usr/share && "$script" --always "$work/scratch" sh -c "touch ./$name && [ -e /usr/share/$name ]") \
    || fail "a file written in . didn't reach the overlay's /usr/share"
[ ! -e "/usr/share/$name" ] || { rm -f "/usr/share/$name"; fail "a file written in . reached the real /usr/share"; }
[ -z "$(ls -A "$work/scratch")" ] || fail "the scratch folder kept something"

# In a chroot whose "/" is no mount point no namespace can be private: the
# script says so, and why, rather than blame unshare. The chroot is made in
# a mount namespace of the test's own (as root only).
if [ "$(id -u)" -eq 0 ]; then
    chroot_root=$work/chroot
    mkdir -p "$chroot_root/proc" "$chroot_root/dev" "$chroot_root/tmp/s" "$chroot_root/scripts"
    said=$(unshare --mount --propagation private sh -c '
        root=$1 scripts=$2
        for dir in /usr /bin /lib /lib64 /sbin /etc; do
            if [ -L "$dir" ]; then ln -sfn "$(readlink "$dir")" "$root$dir"
            elif [ -d "$dir" ]; then mkdir -p "$root$dir" && mount --bind "$dir" "$root$dir"; fi
        done
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" && mount --bind "$scripts" "$root/scripts"
        chroot "$root" /scripts/private-system-dirs.sh /tmp/s true 2>&1; echo "status $?"' \
        sh "$chroot_root" "$1/scripts" 2>&1) || true
    echo "in a chroot: $said"
    [[ $said == *"cannot change root filesystem propagation"*"as in a chroot"*"status 77" ]] \
        || fail "in a chroot it doesn't say why no private namespace can be had"
else
    echo "not root: the chroot case is left out"
fi
exit "$status"
