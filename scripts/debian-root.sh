#!/bin/bash
# Runs a command from this source tree inside a minimal root of another
# Debian release, made with debootstrap from the Debian archive:
#   scripts/debian-root.sh RELEASE PACKAGES COMMAND [ARGUMENT...]
# e.g. scripts/debian-root.sh trixie native ctest --preset linux.
# PACKAGES is what scripts/install-deps.sh installs in the root.
#
# The root is made once and kept under build/roots/, named from the
# release, the week and the package lists, so it is made anew when either
# changes (and takes Debian's updates weekly); older ones are removed. Each
# run gets a throw-away copy of it (an overlay), with its own /proc, /dev,
# /dev/pts, /dev/shm and /tmp, in a mount and PID namespace of its own:
# whatever happens, the mounts and every process started inside end with
# the run, and runs side by side share nothing but the read-only root. The
# source tree is seen read-only at /src, with a build/ of the run's own,
# left afterwards in build/roots/RELEASE-build (the last run's).
# The archive is this machine's own APT source, and its proxy APT's
# (scripts/debian-mirror.sh: QUILLANE_DEBIAN_MIRROR and http_proxy say
# otherwise), for debootstrap and for the apt inside the root.
# Needs root; fails, saying why, where the archive can't be reached.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 3 ]; then
    echo "usage: $0 RELEASE PACKAGES COMMAND [ARGUMENT...]" >&2
    exit 2
fi
release=$1 packages=$2
shift 2
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: making and entering a Debian $release root needs root" >&2
    exit 1
fi
. scripts/debian-mirror.sh
mirror=$quillane_mirror
source=$PWD
roots=$source/build/roots
mkdir -p "$roots"

key=$({ echo "$release $packages $mirror"; date -u +%G-W%V; cat scripts/install-deps.sh scripts/debian-root.sh debian/control; } \
    | sha256sum | cut -c1-12)
root=$roots/$release-$key

# Whatever happens, what this run started ends, and what it made in
# build/roots goes with it. The namespace's first process (unshare) is
# killed outright: it lets a TERM pass, and its --kill-child takes every
# process inside with it.
made="" run="" namespace=""
end_run() {
    local folder
    if [ -n "$namespace" ]; then
        kill -KILL "$namespace" 2>/dev/null || true
        wait "$namespace" 2>/dev/null || true
    fi
    for folder in "$made" "$run"; do
        [ -z "$folder" ] || rm -rf --one-file-system "$folder"
    done
}
trap end_run EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The mounts a root needs, made inside the mount namespace of the run; all
# go with it.
mount_system() {
    local top=$1 scratch=$2 node name major minor
    mount -t proc -o nosuid,nodev,noexec proc "$top/proc"
    mount -t tmpfs -o nosuid,mode=0755,size=16m dev "$top/dev"
    for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
        IFS=: read -r name major minor <<<"$node"
        mknod -m 0666 "$top/dev/$name" c "$major" "$minor"
    done
    mkdir "$top/dev/pts" "$top/dev/shm"
    mount -t devpts -o newinstance,nosuid,noexec,gid=5,mode=0620,ptmxmode=0666 devpts "$top/dev/pts"
    ln -s pts/ptmx "$top/dev/ptmx"
    ln -s /proc/self/fd "$top/dev/fd"
    mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$top/dev/shm"
    # /tmp on the disk, not in memory: the tests write files of 1.5 GB.
    mkdir -m 1777 "$scratch"
    mount --bind "$scratch" "$top/tmp"
}

# SCRIPT, with ARGUMENTs as $1..., in a new mount and PID namespace: its
# mounts and every process it starts end with it. Waited for in the
# background, so that a signal reaches end_run at once.
in_namespace() {
    local script=$1 status=0
    shift
    (exec unshare --mount --propagation private --pid --fork --kill-child \
        bash -euo pipefail -c "$(declare -f mount_system); $script" bash "$@") &
    namespace=$!
    wait "$namespace" || status=$?
    namespace=""
    return "$status"
}

# Inside the root: root's own environment, nothing of the caller's but CI.
enter='exec chroot "$top" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb CI="$ci"'

make_root() {
    made=$(mktemp -d "$roots/.$release-XXXXXX")
    echo "== Making a Debian $release root ($packages) from $mirror"
    if ! debootstrap --variant=minbase "$release" "$made/root" "$mirror" >"$made/debootstrap.log" 2>&1; then
        tail -n 20 "$made/debootstrap.log" >&2
        echo "FAIL: debootstrap could not make a Debian $release root from $mirror (log above)" >&2
        exit 1
    fi
    mkdir "$made/root/src"
    # install-deps.sh, and the debian/control whose build dependencies it
    # installs, in a folder of their own.
    mkdir -p "$made/root/deps/scripts" "$made/root/deps/debian"
    cp scripts/install-deps.sh "$made/root/deps/scripts/"
    cp debian/control "$made/root/deps/debian/"
    # The proxy, for the root's apt as for this machine's.
    [ -z "${http_proxy:-}" ] ||
        printf 'Acquire::http::Proxy "%s";\n' "$http_proxy" >"$made/root/etc/apt/apt.conf.d/01quillane-proxy"
    if ! in_namespace 'top=$1 ci=""
        mount_system "$top" "$2"
        cp /etc/resolv.conf "$top/etc/resolv.conf"
        '"$enter"' bash /deps/scripts/install-deps.sh "$3"' "$made/root" "$made/tmp" "$packages" >"$made/install.log" 2>&1; then
        tail -n 20 "$made/install.log" >&2
        echo "FAIL: the packages of the Debian $release root could not be installed (log above)" >&2
        exit 1
    fi
    rm -rf "$made/root/deps" "$made/root/var/cache/apt/archives/"*.deb
    mv -T "$made/root" "$root"
}

# One run makes the root while the others wait; a root in use (a shared
# lock on it) is never removed.
exec 9>"$roots/$release.lock"
flock 9
if [ ! -d "$root" ]; then
    make_root
    for old in "$roots/$release"-*; do
        [ "$old" != "$root" ] && [ -d "$old" ] || continue
        if (exec 8<"$old" && flock -n -x 8); then
            rm -rf --one-file-system "$old"
        fi
    done
fi
exec 8<"$root"
flock -s 8
flock -u 9

run=$(mktemp -d "$roots/.$release-run-XXXXXX")
mkdir "$run/upper" "$run/work" "$run/top" "$run/build"

echo "== In a Debian $release root: $*"
in_namespace 'run=$1 root=$2 source=$3 ci=$4 top=$1/top
    shift 4
    mount -t overlay overlay -o "lowerdir=$root,upperdir=$run/upper,workdir=$run/work" "$top"
    mount_system "$top" "$run/tmp"
    mount --bind "$source" "$top/src"
    mount -o remount,bind,ro "$top/src"
    mount --bind "$run/build" "$top/src/build"
    '"$enter"' bash -c "cd /src && exec \"\$@\"" bash "$@"' "$run" "$root" "$source" "${CI:-}" "$@"
