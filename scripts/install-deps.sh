#!/bin/bash
# Installs the Debian packages that building and testing need, where they
# are missing. "linux" is enough to build and run quillane; "all" adds what
# the tests need: GoogleTest, Google Benchmark, xdg-user-dir, tmux, valgrind,
# clang's sanitizers and libFuzzer; the cross compiler, Wine (32- and
# 64-bit) and the X server that the Windows tests run on; GTK 4 for
# quillane-gtk, with the desktop its window tests run in (openbox, a D-Bus
# session, AT-SPI read from Debian's python3, weston for Wayland, a font);
# dpkg-dev, lintian, man and the desktop file and AppStream validators for
# the Debian packages.
set -euo pipefail

linux_packages=(cmake ninja-build g++ libncurses-dev)
test_packages=(googletest libgtest-dev libbenchmark-dev xdg-user-dirs tmux valgrind clang libclang-rt-14-dev
               g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xdotool imagemagick x11-utils
               libgtk-4-dev openbox dbus at-spi2-core python3 python3-pyatspi python3-gi gir1.2-gtk-4.0
               weston fonts-dejavu-core locales libc-l10n strace procps
               dpkg-dev lintian devscripts man-db binutils util-linux desktop-file-utils appstream)

# What bench/run.sh times quillane against and measures it with.
bench_packages=(libbenchmark-dev strace systemd xdg-user-dirs time python3 libgtk-4-dev libxdamage-dev zenity x11-utils xvfb valgrind)

case "${1:-all}" in
linux) wanted=("${linux_packages[@]}") ;;
bench) wanted=("${bench_packages[@]}") ;;
all) wanted=("${linux_packages[@]}" "${test_packages[@]}") ;;
*) echo "usage: $0 [linux|bench|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
done
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
