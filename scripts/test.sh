#!/bin/bash
# Builds everything and runs every test: natively on Linux (where our profile
# reader is also held against the Windows one), cross-built for 32-bit
# Windows under Wine in a 32-bit and a 64-bit prefix, the release files and
# their reproducibility (the Debian packages with Debian's own tools), then
# with the sanitizers and a short run of each fuzzer. Leaves the release
# files in the build trees:
#   build/debian/quillane_1.05-1_amd64.deb and quillane-gtk_1.05-1_amd64.deb
#   (with their -dbgsym, .buildinfo and .changes),
#   build/win32-release/Quillane-1.05-win32.zip
# and SHA256SUMS beside each.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

# What the machine's /tmp holds: its entries, and those of the folders that
# tmux, Wine and X keep there per user. Another run's scratch folder comes
# and goes, and is not counted.
tmp_entries() {
    {
        find /tmp -mindepth 1 -maxdepth 1
        find /tmp/tmux-* /tmp/.wine-* /tmp/.X11-unix -mindepth 1 -maxdepth 1 2>/dev/null
    } | grep -v '^/tmp/quillane-run-' | sort || true
}
tmp_before=$(tmp_entries)
# The machine-wide folders quillane creates as root, which every test keeps
# in a private mount namespace.
system_dirs() {
    for dir in /usr/share/templates /usr/share/applications /etc/xdg/autostart; do
        [ ! -e "$dir" ] || echo "$dir"
    done
}
system_before=$(system_dirs)
# Every scratch folder of the run goes in one of its own, which ends with it.
run_tmp=$(mktemp -d /tmp/quillane-run-XXXXXX)
# Open to the unprivileged user that tests run programs as, as /tmp is.
chmod 0755 "$run_tmp"
end_run() {
    # Wine's server for the probes, which the Linux tests start.
    (. scripts/wine-env.sh && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; })
    rm -rf "$run_tmp"
}
trap end_run EXIT
export TMPDIR=$run_tmp

echo "== Build: Linux, the Windows release, Windows with its tests"
cmake --preset linux
cmake --build --preset linux
cmake --preset win32-release
cmake --build --preset win32-release
# The program tests hold the released exe, not the test tree's own.
cmake --preset win32 -DQUILLANE_EXE_UNDER_TEST="$PWD/build/win32-release/bin/Quillane.exe"
cmake --build --preset win32

# The Windows side that the Linux tests compare with, run under Wine.
export QUILLANE_PROFILE_PROBE="$PWD/build/win32/tests/probes/profile_probe.exe"
export QUILLANE_WINDOWS_LIST_PROBE="$PWD/build/win32/tests/probes/folder_list_probe.exe"
export QUILLANE_WINDOWS_LANGUAGE_PROBE="$PWD/build/win32/tests/probes/language_probe.exe"
export QUILLANE_WINE_RUN="$PWD/scripts/wine-run"

echo "== Linux"
# Some Linux tests run the Windows probes under Wine: its prefix is made
# first, so that two probes starting at once on a new tree don't both set
# about making it (one was seen to find its server's folder gone).
scripts/wine-prepare.sh
ctest --preset linux
if [ "$(id -u)" -eq 0 ]; then
    echo "== Linux, as an ordinary user with no home (nobody, HOME=/nonexistent)"
    scripts/ctest-as-nobody.sh build/linux -j4 --output-on-failure
fi

echo "== Linux on Debian 13, built and tested in a Debian 13 root (scripts/debian-root.sh)"
# Desktop.Geometry is left out there: GTK 4.18's AT-SPI gives a widget's
# border box (4.8 its content box), and a row's place without the list's
# border and the row's padding, which the test's pixel reading doesn't yet
# allow for.
if [ "$(id -u)" -eq 0 ]; then
    scripts/debian-root.sh trixie native sh -c \
        'cmake --preset linux && cmake --build --preset linux && ctest --preset linux -E "^Desktop[.]Geometry$"'
else
    echo "skipped: making a Debian 13 root needs root"
fi

echo "== Windows, under Wine on Xvfb"
QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh scripts/wine-tests.sh

echo "== The release files"
ctest --preset win32-release
(cd build/win32-release && cpack >/dev/null && sha256sum -c SHA256SUMS)
scripts/reproducible-release.sh

# --- The Debian packages, with Debian's tools (scripts/debian-packages.sh) ---
# dpkg-buildpackage (its tests as dh_auto_test runs them), the packages'
# own checks and lintian, piuparts and autopkgtest in a chroot of this
# release, reprotest.
if [ "$(id -u)" -eq 0 ]; then
    scripts/debian-packages.sh build check piuparts autopkgtest reprotest
else
    scripts/debian-packages.sh build check
    echo "skipped: piuparts, autopkgtest and reprotest, which make and enter chroots or build as another user: run as root"
fi
(cd build/debian && sha256sum -c SHA256SUMS)
# --- end of the Debian packages ---

echo "== Linux with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

echo "== Fuzzing"
scripts/fuzz.sh "${QUILLANE_FUZZ_SECONDS:-60}"

echo "== What the run left in /tmp and the machine-wide folders"
end_run
trap - EXIT
left=$(comm -13 <(echo "$tmp_before") <(tmp_entries); comm -13 <(echo "$system_before") <(system_dirs))
if [ -n "$left" ]; then
    echo "FAIL: the run left these behind:"
    echo "$left"
    exit 1
fi
echo "nothing"
