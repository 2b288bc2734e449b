#!/bin/bash
# The Debian packages, built and checked as Debian builds and checks them:
#   build        sbuild, in a clean chroot of the release (unshare mode, as
#                its unprivileged build user "sbuild"; the tests run as
#                dh_auto_test runs them, unless DEB_BUILD_OPTIONS says
#                nocheck), from the source package of this tree; with
#                autopkgtest among the steps, sbuild runs it too. Where
#                sbuild can't run here (no subordinate user IDs for an
#                ordinary user: /etc/subuid), dpkg-buildpackage -us -uc -b
#                on this machine, saying so. The packages, their -dbgsym,
#                .buildinfo, .changes, the log and a SHA256SUMS land in
#                build/debian
#   check        tests/packaging/check_deb.sh on them: files, Depends,
#                debug symbols, validators, manual pages, hardening, lintian
#   piuparts     install, purge, install again, remove and purge, in a clean
#                chroot of the release
#   autopkgtest  debian/tests on the installed packages, in a clean chroot
#                of the release (sbuild's --run-autopkgtest, autopkgtest's
#                unshare virt server): asked for with build
#   reprotest    two builds from the sources, varied as reprotest varies
#                them, held to the same bytes; the build user in a run of its
#                own
# Each clean chroot is made afresh for the run by mmdebstrap, a tarball in
# the run's scratch folder (nothing is kept, so nothing ages), of this
# machine's release or QUILLANE_DEBIAN_RELEASE, from this machine's archive
# and proxy (scripts/debian-mirror.sh). Each step's scratch folders and
# mounts are its own (a private mount namespace), so runs in other clones go
# on beside it. Every tool must run: one that can't fails the step.
# Usage: scripts/debian-packages.sh [build|check|piuparts|autopkgtest|reprotest]...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/debian
version=1.05
# This machine's own archive and proxy (scripts/debian-mirror.sh).
. "$root/scripts/debian-mirror.sh"
mirror=$quillane_mirror
codename=${QUILLANE_DEBIAN_RELEASE:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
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

# The steps asked for, so that the build runs autopkgtest where it is one.
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(build check piuparts autopkgtest reprotest)
asked() { [[ " ${steps[*]} " == *" $1 "* ]]; }

# A clean chroot of the release, made by mmdebstrap as a tarball in the
# run's scratch folder, once a run for each variant: "buildd" for sbuild,
# "minbase" for piuparts and autopkgtest (gzip: piuparts reads no other).
tarball() { # variant -> prints its path
    local variant=$1 file=$work/$codename-$1.tar.gz
    if [ ! -f "$file" ]; then
        need mmdebstrap
        echo "mmdebstrap --variant=$variant $codename from $mirror" >&2
        if ! mmdebstrap --variant="$variant" "$codename" "$file" "$mirror" >"$work/mmdebstrap-$variant.log" 2>&1; then
            tail -n 30 "$work/mmdebstrap-$variant.log" >&2
            echo "FAIL: mmdebstrap --variant=$variant $codename" >&2
            exit 1
        fi
    fi
    echo "$file"
}

# Runs a command with subordinate user and group IDs for this user, which
# sbuild's and autopkgtest's unshare modes map into their chroots: root
# without a range in /etc/subuid gets one in a private mount namespace, a
# file of this step's own bound over /etc/subuid and /etc/subgid (the
# machine's stay as they are); an ordinary user has the range Debian's
# adduser gives, or none.
with_subids() { # command...
    local user
    user=$(id -un)
    if grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null; then
        "$@"
    elif [ "$(id -u)" -eq 0 ] && [ -f /etc/subuid ] && [ -f /etc/subgid ]; then
        printf '%s:100000:65536\n' "$user" >"$work/subids"
        unshare -m --propagation private sh -c \
            'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid && shift && exec "$@"' sh "$work/subids" "$@"
    else
        return 125
    fi
}
can_unshare() {
    command -v sbuild >/dev/null && command -v mmdebstrap >/dev/null && command -v newuidmap >/dev/null || return 1
    [ "$(id -u)" -eq 0 ] || { grep -q "^$(id -un):" /etc/subuid 2>/dev/null && grep -q "^$(id -un):" /etc/subgid 2>/dev/null; }
}

step_build() {
    rm -rf "$out"
    mkdir -p "$out"
    if ! can_unshare; then
        if asked autopkgtest; then
            echo "FAIL: autopkgtest runs in sbuild's build, which can't run here (sbuild, mmdebstrap, uidmap and a range of $(id -un)'s own in /etc/subuid and /etc/subgid)"
            exit 1
        fi
        echo "sbuild can't run here (it needs sbuild, mmdebstrap, uidmap and a range of $(id -un)'s own in /etc/subuid and /etc/subgid): dpkg-buildpackage on this machine"
        build_here
        return
    fi
    # The source package, made from a copy of this tree: the upstream
    # tarball from the tree without debian/, then dpkg-source.
    local source=$work/source
    copy_sources "$source/quillane-$version"
    tar -C "$source" --exclude="quillane-$version/debian" --sort=name --owner=0 --group=0 --numeric-owner \
        ${SOURCE_DATE_EPOCH:+--mtime=@$SOURCE_DATE_EPOCH} -cf - "quillane-$version" | gzip -n >"$source/quillane_$version.orig.tar.gz"
    (cd "$source/quillane-$version" && dpkg-source -b . >"$work/dpkg-source.log" 2>&1) \
        || { cat "$work/dpkg-source.log"; echo "FAIL: dpkg-source"; exit 1; }
    local buildd minbase=""
    buildd=$(tarball buildd)
    # sbuild's own settings: the build as an unprivileged user of the
    # chroot (root's as the chroot's user sbuild, not as root; an ordinary
    # user's as a user of that name, which sbuild makes in the chroot and
    # runs its own steps as), a failing autopkgtest fails the build, and the
    # chroot goes even after a failure; its home is the run's.
    mkdir -p "$work/home"
    local build_user=()
    [ "$(id -u)" -ne 0 ] || build_user=('$build_user = "sbuild";')
    printf '%s\n' "${build_user[@]}" '$autopkgtest_require_success = 1;' \
        "\$purge_session = 'always';" "\$purge_build_directory = 'always';" '1;' >"$work/sbuildrc"
    # The distribution the changelog names, as dpkg-buildpackage would write
    # it in the .changes (the chroot is of $codename whatever it says).
    local options=(--chroot-mode=unshare --chroot="$buildd" --arch-any --no-arch-all
                   --dist="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Distribution)"
                   --no-run-lintian --no-run-piuparts --build-dir="$out" --nolog)
    # The build dependencies come from the chroot's own APT source, which
    # mmdebstrap wrote from $mirror.
    if asked autopkgtest; then
        minbase=$(tarball minbase)
        # Not sbuild's default virt server, "null", which would install the
        # packages on this machine: autopkgtest's unshare, in a minbase
        # chroot whose package lists it fetches first (-U).
        options+=(--run-autopkgtest --autopkgtest-opt=--output-dir="$out/autopkgtest" --autopkgtest-opt=-U
                  --autopkgtest-opt=-- --autopkgtest-opt=unshare --autopkgtest-opt=--tarball="$minbase")
    else
        options+=(--no-run-autopkgtest)
    fi
    echo "sbuild --chroot-mode=unshare, $codename (DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-}), log in build/debian/build.log"
    local status=0
    (cd "$work" && with_subids env HOME="$work/home" SBUILD_CONFIG="$work/sbuildrc" \
        sbuild "${options[@]}" "$source/quillane_$version-1.dsc") >"$out/build.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$out/build.log"
        echo "FAIL: sbuild (exit $status)"
        exit 1
    fi
    grep -E '^(100% tests passed|[0-9]+% tests passed|The following tests)' "$out/build.log" || true
    finish_build
}

# dpkg-buildpackage -us -uc -b on a copy of this tree in
# build/debian/quillane-1.05, on this machine.
build_here() {
    need dpkg-buildpackage dh
    copy_sources "$out/quillane-$version"
    echo "dpkg-buildpackage -us -uc -b (DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-}), log in build/debian/build.log"
    if ! (cd "$out/quillane-$version" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
        tail -n 60 "$out/build.log"
        echo "FAIL: dpkg-buildpackage"
        exit 1
    fi
    grep -E '^(100% tests passed|[0-9]+% tests passed|The following tests)' "$out/build.log" || true
    finish_build
}

finish_build() {
    (cd "$out" && sha256sum "${debs[@]##*/}" >SHA256SUMS && ls -1 ./*.deb ./*.buildinfo ./*.changes)
}

step_check() {
    "$root/tests/packaging/check_deb.sh" "$out"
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
    as_root piuparts
    local base
    base=$(tarball minbase)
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
            piuparts --basetgz="$base" --mirror="$mirror main" --distribution="$codename" \
                     --bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./" \
                     --install-purge-install --tmpdir="$copies" --log-file="$out/piuparts.log" \
                     "${ignore[@]}" "${debs[@]}" >"$work/piuparts.out" 2>&1; then
        tail -n 60 "$out/piuparts.log"
        echo "FAIL: piuparts"
        exit 1
    fi
    grep -E 'PASS: ' "$out/piuparts.log"
}

# Run by sbuild in the build (--run-autopkgtest, in autopkgtest's unshare
# virt server); here its summary, from the file autopkgtest writes it to.
step_autopkgtest() {
    asked build || { echo "FAIL: autopkgtest runs in sbuild's build: ask for build too"; exit 1; }
    grep . "$out/autopkgtest/summary" 2>/dev/null || { echo "FAIL: autopkgtest left no summary"; exit 1; }
    if grep -qvE ' (PASS|SKIP)' "$out/autopkgtest/summary"; then
        echo "FAIL: autopkgtest"
        exit 1
    fi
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

for step in "${steps[@]}"; do
    case $step in
    build | check | piuparts | autopkgtest | reprotest) echo "== Debian: $step"; "step_$step" ;;
    *) echo "usage: $0 [build|check|piuparts|autopkgtest|reprotest]..." >&2; exit 2 ;;
    esac
done
