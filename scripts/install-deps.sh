#!/bin/bash
# Installs the Debian packages that building and testing need, where they
# are missing. "linux" is enough to build and run quillane; "native" adds
# what the Linux tests need: GoogleTest, Google Benchmark, xdg-user-dir,
# tmux, valgrind, clang's sanitizers and libFuzzer, GTK 4 for quillane-gtk
# with the desktop its window tests run in (Xvfb, openbox, a D-Bus session,
# AT-SPI read from Debian's python3, weston for Wayland, xclip to read the
# clipboard, orca to hear it as a blind user does, a font); "all" adds
# the cross compiler and Wine (32- and 64-bit) that the Windows tests run
# on, dpkg-dev, lintian, man and the desktop file and AppStream validators
# for the Debian packages, build-essential and debhelper to build them and
# Debian's QA tools that test them (piuparts, autopkgtest, reprotest with
# faketime, disorderfs and sudo for its variations, diffoscope), and
# debootstrap for their chroot and the Linux tests on Debian 13. "cross" is
# "native" with the cross compiler and Wine: what a Debian 13 root needs to
# build and test both halves.
set -euo pipefail

# Each name is one that Debian 12 and 13 both have: libclang-rt-dev is the
# runtime of each release's default clang (14 on 12, 19 on 13), llvm its
# llvm-symbolizer, without which the sanitizers' reports name no function
# (and LeakSanitizer's suppressions, which go by name, match nothing).
linux_packages=(cmake ninja-build g++ libncurses-dev)
native_packages=(googletest libgtest-dev libbenchmark-dev xdg-user-dirs tmux valgrind clang libclang-rt-dev llvm
                 xvfb xdotool imagemagick x11-utils
                 libgtk-4-dev pkgconf openbox dbus at-spi2-core python3 python3-pyatspi python3-gi gir1.2-gtk-4.0
                 weston xclip orca fonts-dejavu-core fonts-vlgothic x11-xkb-utils locales libc-l10n strace procps binutils util-linux acl)
windows_packages=(g++-mingw-w64-i686 wine wine32:i386 wine64)
test_packages=("${native_packages[@]}" "${windows_packages[@]}"
               build-essential dpkg-dev lintian devscripts man-db desktop-file-utils appstream debootstrap
               debhelper piuparts autopkgtest reprotest diffoscope-minimal faketime disorderfs fuse3 sudo xauth)

# What scripts/screenshot-gtk.sh needs for its one picture of the window:
# GTK 4 to build quillane-gtk, the desktop it is shown in as
# scripts/with-desktop.sh starts it (Xvfb, openbox, a D-Bus session and the
# accessibility bus that GTK is told to speak to), xdotool to find the
# window, xwininfo for its frame, ImageMagick's import to take it, a font.
screenshot_packages=(libgtk-4-dev pkgconf xvfb openbox dbus at-spi2-core xdotool x11-utils imagemagick fonts-dejavu-core)

# What bench/run.sh times quillane against and measures it with.
bench_packages=(libbenchmark-dev strace systemd xdg-user-dirs time python3 libgtk-4-dev libxdamage-dev zenity x11-utils xvfb valgrind)

case "${1:-all}" in
linux) wanted=("${linux_packages[@]}") ;;
bench) wanted=("${bench_packages[@]}") ;;
screenshot) wanted=("${linux_packages[@]}" "${screenshot_packages[@]}") ;;
native) wanted=("${linux_packages[@]}" "${native_packages[@]}") ;;
cross) wanted=("${linux_packages[@]}" "${native_packages[@]}" "${windows_packages[@]}") ;;
all) wanted=("${linux_packages[@]}" "${test_packages[@]}") ;;
*) echo "usage: $0 [linux|native|cross|bench|screenshot|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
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
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
