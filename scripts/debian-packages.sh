#!/bin/bash
# The Debian packages, built and checked as Debian builds and checks them:
#   build        dpkg-buildpackage -us -uc -b on a copy of this tree in
#                build/debian/quillane-1.05 (the tests run as dh_auto_test
#                runs them, unless DEB_BUILD_OPTIONS says nocheck); the
#                packages, their -dbgsym, .buildinfo, .changes and a
#                SHA256SUMS land in build/debian
#   check        tests/packaging/check_deb.sh on them: files, Depends,
#                debug symbols, validators, manual pages, hardening, lintian
#   piuparts     install, purge, install again, remove and purge, in a clean
#                chroot of this release
#   autopkgtest  debian/tests on the installed packages, in a copy of that
#                chroot (the chroot virt server)
#   reprotest    two builds from the sources, varied as reprotest varies
#                them, held to the same bytes; the build user in a run of its
#                own
# The chroot is made once with debootstrap from the Debian archive and kept
# in build/debian-chroot, made again when it is a week old. Each step's
# scratch folders and mounts are its own (a private mount namespace), so
# runs in other clones go on beside it. Every tool must run: one that can't
# fails the step.
# Usage: scripts/debian-packages.sh [build|check|piuparts|autopkgtest|reprotest]...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/debian
version=1.05
# This machine's own archive and proxy (scripts/debian-mirror.sh).
. "$root/scripts/debian-mirror.sh"
mirror=$quillane_mirror
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
arch=$(dpkg --print-architecture)
debs=("$out/quillane_${version}-1_$arch.deb" "$out/quillane-gtk_${version}-1_$arch.deb")
# As many jobs as there are CPUs, where DEB_BUILD_OPTIONS doesn't say.
[[ " ${DEB_BUILD_OPTIONS:-} " == *" parallel="* ]] \
    || export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-debian-XXXXXX")
trap 'rm -rf "$work"' EXIT

need() { # tool... -> fails where one is missing
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: no $tool here (scripts/install-deps.sh all installs it)"; exit 1; }
    done
}
as_root() {
    [ "$(id -u)" -eq 0 ] || { echo "FAIL: $1 makes and enters a chroot, which needs root"; exit 1; }
}

# The sources as git knows them, the tracked files and the new ones, copied
# to a folder of their own.
copy_sources() { # folder
    mkdir -p "$1"
    git -C "$root" ls-files -z --cached --others --exclude-standard \
        | (cd "$root" && xargs -0 cp --parents -t "$1")
}

step_build() {
    need dpkg-buildpackage dh
    rm -rf "$out"
    copy_sources "$out/quillane-$version"
    echo "dpkg-buildpackage -us -uc -b (DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-}), log in build/debian/build.log"
    if ! (cd "$out/quillane-$version" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
        tail -n 60 "$out/build.log"
        echo "FAIL: dpkg-buildpackage"
        exit 1
    fi
    grep -E '^(100% tests passed|[0-9]+% tests passed|The following tests)' "$out/build.log" || true
    (cd "$out" && sha256sum "${debs[@]##*/}" >SHA256SUMS && ls -1 ./*.deb ./*.buildinfo ./*.changes)
}

step_check() {
    "$root/tests/packaging/check_deb.sh" "$out"
}

# The chroot of this release, made where there is none or it is a week
# old: one run makes it while any other waits, and none makes it anew
# while another copies it (a shared lock, held to the end of the run).
chroot_dir=$root/build/debian-chroot/$codename
chroot_ready=""
ensure_chroot() {
    [ -z "$chroot_ready" ] || return 0
    as_root "the $codename chroot"
    need debootstrap flock unshare
    mkdir -p "${chroot_dir%/*}"
    exec 9>"$chroot_dir.lock"
    flock -x 9
    if [ -f "$chroot_dir.made" ] && [ -z "$(find "$chroot_dir.made" -mtime +6)" ]; then
        echo "the $codename chroot of $(date -u -r "$chroot_dir.made" +%F), build/debian-chroot/$codename"
    else
        echo "debootstrap --variant=minbase $codename from $mirror, into build/debian-chroot/$codename"
        rm -rf "$chroot_dir" "$chroot_dir.made"
        if ! unshare -m --propagation private \
                debootstrap --variant=minbase "$codename" "$chroot_dir" "$mirror" >"$work/debootstrap.log" 2>&1; then
            tail -n 30 "$work/debootstrap.log"
            rm -rf "$chroot_dir"
            echo "FAIL: debootstrap"
            exit 1
        fi
        touch "$chroot_dir.made"
    fi
    flock -s 9
    chroot_ready=yes
}

# What GTK's own dependency chain leaves after a purge: systemd's folders,
# which its tmpfiles make as it is installed for libgtk-4-1's dependencies
# (Debian's libgtk-4-1 alone leaves the same six), and nothing of ours.
piuparts_ignored=(
    /root/.ssh/
    /var/cache/private/
    /var/lib/private/
    /var/lib/systemd/coredump/
    /var/lib/systemd/pstore/
    /var/log/private/
)

step_piuparts() {
    need piuparts
    ensure_chroot
    local ignore=() path
    for path in "${piuparts_ignored[@]}"; do ignore+=(--ignore="$path"); done
    # quillane-gtk asks for quillane of its own version, which the archive
    # doesn't have: the two packages as a repository of their own, for the
    # dependencies that piuparts installs first.
    local repo=$work/repo
    mkdir -p "$repo"
    cp "${debs[@]}" "$repo/"
    (cd "$repo" && dpkg-scanpackages . >Packages 2>/dev/null)
    echo "piuparts: install, purge, install, remove, purge (log in build/debian/piuparts.log)"
    rm -f "$out/piuparts.log"
    # piuparts' copy of the chroot goes on a tmpfs of this step's own, where
    # the copy's device nodes work: where TMPDIR is mounted nodev, as a
    # tmpfs /tmp is (the default of Debian 13), the packages' scripts in
    # Debian 12's piuparts can't write to /dev/null.
    local copies=$work/piuparts
    mkdir "$copies"
    if ! unshare -m --propagation private sh -c 'mount -t tmpfs -o mode=0700 piuparts "$1" && shift && exec "$@"' \
            sh "$copies" \
            piuparts --existing-chroot="$chroot_dir" --mirror="$mirror main" --distribution="$codename" \
                     --bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./" \
                     --install-purge-install --tmpdir="$copies" --log-file="$out/piuparts.log" \
                     "${ignore[@]}" "${debs[@]}" >"$work/piuparts.out" 2>&1; then
        tail -n 60 "$out/piuparts.log"
        echo "FAIL: piuparts"
        exit 1
    fi
    grep -E 'PASS: ' "$out/piuparts.log"
}

step_autopkgtest() {
    need autopkgtest
    ensure_chroot
    local testbed=$work/testbed status=0
    cp -a "$chroot_dir" "$testbed"
    rm -rf "$out/autopkgtest"
    echo "autopkgtest, chroot virt server (log in build/debian/autopkgtest/log)"
    # The testbed's /proc, terminals and shared memory, mounted where only
    # this step sees them and gone with it.
    unshare -m --propagation private sh -c '
        testbed=$1
        shift
        mount -t proc proc "$testbed/proc"
        # The device nodes of the machine: those of the copy are of no use
        # where TMPDIR is on a file system mounted nodev, as a tmpfs /tmp
        # is (the default of Debian 13).
        for node in null zero full random urandom tty; do
            mount --bind "/dev/$node" "$testbed/dev/$node"
        done
        mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$testbed/dev/pts"
        mount --bind "$testbed/dev/pts/ptmx" "$testbed/dev/ptmx"
        mount -t tmpfs -o mode=1777 tmpfs "$testbed/dev/shm"
        mount -t tmpfs -o mode=1777 tmpfs "$testbed/tmp"
        # autopkgtest hands the testbed our TMPDIR, which must be there too.
        [ -z "${TMPDIR:-}" ] || mkdir -p "$testbed$TMPDIR"
        exec "$@"' sh "$testbed" \
        autopkgtest --output-dir "$out/autopkgtest" --no-built-binaries "${debs[@]}" \
            "$out/quillane-$version/" -- chroot "$testbed" >"$work/autopkgtest.out" 2>&1 || status=$?
    # Each test's line of the summary, from the file autopkgtest writes it to
    # (its log says it in another form in each version).
    grep . "$out/autopkgtest/summary" 2>/dev/null || { cat "$work/autopkgtest.out"; [ "$status" -ne 0 ] || status=1; }
    [ "$status" -eq 0 ] || { tail -n 60 "$out/autopkgtest/log" 2>/dev/null; echo "FAIL: autopkgtest (exit $status)"; exit 1; }
}

step_reprotest() {
    need reprotest faketime diffoscope disorderfs
    as_root "reprotest's build user"
    # The sources one folder down, so that the packages, which
    # dpkg-buildpackage writes beside the tree, land in a folder that
    # reprotest gives the build user too.
    local source=$work/source
    copy_sources "$source/quillane-$version"
    # reprotest's folders, and the build's own temporary files, in a folder
    # that the build user may write in too.
    chmod 0711 "$work"
    mkdir -m 1777 "$work/tmp"
    # What each run varies: everything but the build user, then the user
    # alone (disorderfs, for the file order, can't go with it here).
    local runs=("environment,build_path,aslr,num_cpus,time,fileordering,home,locales,exec_path,timezone,umask,kernel"
                "user_group")
    # reprotest runs the build user's commands as `sudo -h localhost`, which
    # this sudo refuses ("a remote host may only be specified when listing
    # privileges"): the same sudo, without that host, first on its PATH.
    mkdir -p "$work/bin"
    printf '%s\n' '#!/bin/sh' '[ "$1" = -h ] && [ "$2" = localhost ] && shift 2' 'exec /usr/bin/sudo "$@"' \
        >"$work/bin/sudo"
    chmod 0755 "$work/bin/sudo"
    local n=0 variations vary
    for variations in "${runs[@]}"; do
        n=$((n + 1))
        vary=()
        [ "$variations" != user_group ] || vary=(--vary=user_group.available+=nobody:nogroup)
        echo "reprotest, varied: $variations (log in build/debian/reprotest-$n.log)"
        if ! (cd "$source" && PATH="$work/bin:$PATH" TMPDIR="$work/tmp" DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
                reprotest --verbosity=1 --min-cpus="$(nproc)" --variations="-all,+$variations" "${vary[@]}" \
                    --store-dir="$work/reprotest-$n" \
                    --diffoscope-arg=--text="$work/reprotest-$n.diff" \
                    --build-command="cd quillane-$version && dpkg-buildpackage --no-sign -b" \
                    . "*.deb" -- null) \
                >"$out/reprotest-$n.log" 2>&1; then
            head -n 200 "$work/reprotest-$n.diff" 2>/dev/null | tee -a "$out/reprotest-$n.log" || true
            tail -n 40 "$out/reprotest-$n.log"
            echo "FAIL: reprotest ($variations)"
            exit 1
        fi
        grep -E '^(Reproduction successful|No differences in)' "$out/reprotest-$n.log"
    done
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(build check piuparts autopkgtest reprotest)
for step in "${steps[@]}"; do
    case $step in
    build | check | piuparts | autopkgtest | reprotest) echo "== Debian: $step"; "step_$step" ;;
    *) echo "usage: $0 [build|check|piuparts|autopkgtest|reprotest]..." >&2; exit 2 ;;
    esac
done
