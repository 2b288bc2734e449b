#!/bin/bash
# Installs the Debian packages that building and testing need, where they
# are missing. "linux" is enough to build and run quillane. "native" adds
# the build dependencies of the Debian packages, as debian/control names
# them (apt-get build-dep: GTK 4, GoogleTest and the tools the Linux tests
# run, their desktop among them), and what only this tree's own Linux
# builds and tests use: Google Benchmark, clang's sanitizers and libFuzzer,
# xclip to read the clipboard, orca to hear it as a blind user does. "all"
# adds the cross compiler and Wine (32- and 64-bit) that the Windows tests
# run on, lintian, man and the desktop file and AppStream validators for
# the Debian packages, Debian's QA tools that test them (piuparts,
# autopkgtest, reprotest with faketime, disorderfs and sudo for its
# variations, diffoscope) and mmdebstrap, sbuild and debootstrap for their
# clean chroots and the Linux tests on Debian 13. "cross" is "native" with
# the cross compiler and Wine: what a Debian 13 root needs to build and test
# both halves. "bench" is what bench/run.sh measures with, "screenshot"
# what scripts/screenshot-gtk.sh needs for its picture of the window.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Each set is a list of its own, named here once; a set for one job goes
# beside them. Each name is one that Debian 12 and 13 both have:
# libclang-rt-dev is the runtime of each release's default clang (14 on 12,
# 19 on 13), llvm its llvm-symbolizer, without which the sanitizers' reports
# name no function (and LeakSanitizer's suppressions, which go by name,
# match nothing).
linux_packages=(cmake ninja-build g++ libncurses-dev)
native_packages=(libbenchmark-dev clang libclang-rt-dev llvm xclip orca binutils)
windows_packages=(g++-mingw-w64-i686 wine wine32:i386 wine64)
qa_packages=(build-essential dpkg-dev lintian devscripts man-db desktop-file-utils appstream
             piuparts autopkgtest reprotest diffoscope-minimal faketime disorderfs fuse3 sudo
             debootstrap mmdebstrap sbuild uidmap)

# What scripts/screenshot-gtk.sh needs for its one picture of the window:
# GTK 4 to build quillane-gtk, the desktop it is shown in as
# scripts/with-desktop.sh starts it (Xvfb, openbox, a D-Bus session and the
# accessibility bus that GTK is told to speak to), xdotool to find the
# window, xwininfo for its frame, ImageMagick's import to take it, a font.
screenshot_packages=(libgtk-4-dev pkgconf xvfb openbox dbus at-spi2-core xdotool x11-utils imagemagick fonts-dejavu-core)

# What bench/run.sh times quillane against and measures it with.
bench_packages=(libbenchmark-dev strace systemd xdg-user-dirs time python3 libgtk-4-dev libxdamage-dev zenity x11-utils xvfb valgrind)

# Whether debian/control's build dependencies (with the tests', which
# carry <!nocheck>) come too.
build_deps=yes
case "${1:-all}" in
linux) wanted=("${linux_packages[@]}"); build_deps="" ;;
bench) wanted=("${bench_packages[@]}"); build_deps="" ;;
screenshot) wanted=("${linux_packages[@]}" "${screenshot_packages[@]}"); build_deps="" ;;
native) wanted=("${linux_packages[@]}" "${native_packages[@]}") ;;
cross) wanted=("${linux_packages[@]}" "${native_packages[@]}" "${windows_packages[@]}") ;;
all) wanted=("${linux_packages[@]}" "${native_packages[@]}" "${windows_packages[@]}" "${qa_packages[@]}") ;;
*) echo "usage: $0 [linux|native|cross|bench|screenshot|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
# The build dependencies that apt would install (it reads them, with their
# versions, architectures and profiles, from debian/control; simulated, so
# any user may ask).
build_deps_missing=()
if [ -n "$build_deps" ]; then
    if simulated=$(apt-get -s -q build-dep "$source_dir" 2>/dev/null); then
        mapfile -t build_deps_missing < <(awk '$1 == "Inst" { print $2 }' <<<"$simulated")
    else
        # apt can't say yet (no package lists): root asks again after
        # apt-get update.
        build_deps_missing=("debian/control's build dependencies")
    fi
fi
missing+=("${build_deps_missing[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

# Only root can install them. An ordinary user goes through sudo where it
# is allowed without a password, or (at a terminal, as a member of group
# sudo) after one password prompt; anyone else is told in one line what to
# run as root.
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null \
        || { [ -t 0 ] && id -nG | tr ' ' '\n' | grep -qx sudo && sudo -v; }; }; then
        sudo="sudo -n"
    else
        echo "$0: ${missing[*]} must be installed first, which only root can do:" \
             "as root, run \`bash $(cd "$(dirname "$0")" && pwd)/install-deps.sh ${1:-all}\`," \
             "then run this again as $(id -un): building and testing need root for nothing else." >&2
        exit 1
    fi
fi
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
done
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
if [ ${#build_deps_missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -q --no-install-recommends "$source_dir"
fi
listed=()
for package in "${missing[@]}"; do
    [[ " ${build_deps_missing[*]} " == *" $package "* ]] || listed+=("$package")
done
[ ${#listed[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${listed[@]}"
