#!/bin/bash
# The Debian packages, made afresh by cpack from the build tree BUILD,
# quillane and quillane-gtk: laid out as Debian expects, what each depends
# on matching what its program links (and quillane-gtk on quillane of the
# same version), the desktop entry and AppStream metadata valid, clean for
# lintian, the manual pages rendering without warnings, and both programs,
# unpacked into a scratch root and started through /usr/bin's links,
# finding the list that ships beside them. `cmake --install` to a prefix
# must give the same files.
# Usage: check_deb.sh BUILD SOURCE
set -euo pipefail
# ldconfig, and what dpkg looks for, are in /sbin, which a user's PATH lacks.
PATH=$PATH:/usr/sbin:/sbin
build=$1 source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
# The package that holds a library file, by its path as ldconfig gives it,
# as the link resolves, or without /usr (dpkg knows a merged /usr's files by
# either name).
package_of() {
    local real
    real=$(readlink -f "$1")
    for name in "$1" "$real" "${real#/usr}"; do
        dpkg -S "$name" 2>/dev/null | sed -n "1s/:.*//p" | grep . && return 0
    done
    return 0
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
deb=$work/out/quillane_1.05-1_amd64.deb
gtk_deb=$work/out/quillane-gtk_1.05-1_amd64.deb
for file in "$deb" "$gtk_deb"; do
    [ -f "$file" ] || { ls "$work/out"; echo "FAIL: cpack made no ${file##*/}"; exit 1; }
done

files_of() { # a package's files, with their modes and link targets
    dpkg-deb -c "$1" | awk '{ line = $1; for (i = 6; i <= NF; ++i) line = line " " $i; print line }'
}

echo "== Files of quillane"
expected="drwxr-xr-x ./etc/
drwxr-xr-x ./etc/quillane/
-rw-r--r-- ./etc/quillane/Quillane.ini
drwxr-xr-x ./usr/
drwxr-xr-x ./usr/bin/
lrwxrwxrwx ./usr/bin/quillane -> ../lib/quillane/quillane
drwxr-xr-x ./usr/lib/
drwxr-xr-x ./usr/lib/quillane/
lrwxrwxrwx ./usr/lib/quillane/Quillane.ini -> /etc/quillane/Quillane.ini
drwxr-xr-x ./usr/lib/quillane/modules/
-rw-r--r-- ./usr/lib/quillane/modules/quillane-dialog.so
-rwxr-xr-x ./usr/lib/quillane/quillane
drwxr-xr-x ./usr/share/
drwxr-xr-x ./usr/share/doc/
drwxr-xr-x ./usr/share/doc/quillane/
-rw-r--r-- ./usr/share/doc/quillane/README.md.gz
-rw-r--r-- ./usr/share/doc/quillane/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/quillane/copyright
drwxr-xr-x ./usr/share/lintian/
drwxr-xr-x ./usr/share/lintian/overrides/
-rw-r--r-- ./usr/share/lintian/overrides/quillane
drwxr-xr-x ./usr/share/man/
drwxr-xr-x ./usr/share/man/man1/
-rw-r--r-- ./usr/share/man/man1/quillane.1.gz"
listing=$(files_of "$deb")
echo "$listing"
[ "$listing" = "$expected" ] || fail "quillane's files aren't the expected ones"

echo "== Files of quillane-gtk"
expected="drwxr-xr-x ./usr/
drwxr-xr-x ./usr/bin/
lrwxrwxrwx ./usr/bin/quillane-gtk -> ../lib/quillane/quillane-gtk
drwxr-xr-x ./usr/lib/
drwxr-xr-x ./usr/lib/quillane/
-rwxr-xr-x ./usr/lib/quillane/quillane-gtk
drwxr-xr-x ./usr/share/
drwxr-xr-x ./usr/share/applications/
-rw-r--r-- ./usr/share/applications/org.example.Quillane.desktop
drwxr-xr-x ./usr/share/doc/
drwxr-xr-x ./usr/share/doc/quillane-gtk/
-rw-r--r-- ./usr/share/doc/quillane-gtk/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/quillane-gtk/copyright
drwxr-xr-x ./usr/share/icons/
drwxr-xr-x ./usr/share/icons/hicolor/
drwxr-xr-x ./usr/share/icons/hicolor/scalable/
drwxr-xr-x ./usr/share/icons/hicolor/scalable/apps/
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/org.example.Quillane.svg
drwxr-xr-x ./usr/share/man/
drwxr-xr-x ./usr/share/man/man1/
-rw-r--r-- ./usr/share/man/man1/quillane-gtk.1.gz
drwxr-xr-x ./usr/share/metainfo/
-rw-r--r-- ./usr/share/metainfo/org.example.Quillane.metainfo.xml"
listing=$(files_of "$gtk_deb")
echo "$listing"
[ "$listing" = "$expected" ] || fail "quillane-gtk's files aren't the expected ones"
for file in "$deb" "$gtk_deb"; do
    owners=$(dpkg-deb -c "$file" | awk '{ print $2 }' | sort -u)
    [ "$owners" = "root/root" ] || fail "${file##*/}: files owned by $owners"
done

# Depends names the packages of the libraries that the package's ELF files
# (a program and its module, separated by blanks) link, and only those,
# besides `also` (the packages it needs for other reasons).
check_depends() { # deb "programs" also...
    local file=$1 program=$2 depends named linked=() library path package elf files=()
    shift 2
    depends=$(dpkg-deb -f "$file" Depends)
    echo "${file##*/}: $depends"
    read -r -a named <<<"$(echo "$depends" | tr ',' '\n' | awk '{ printf "%s ", $1 }')"
    for elf in $program; do files+=("$work/root$elf"); done
    for library in $(readelf -d "${files[@]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u); do
        path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found { print $NF; found = 1 }')
        package=$(package_of "$path")
        echo "  links $library: $package"
        linked+=("$package")
        [[ " ${named[*]} " == *" $package "* ]] || fail "${program##*/} links $library of $package, which Depends doesn't name"
    done
    for package in "${named[@]}"; do
        [[ " ${linked[*]} $* " == *" $package "* ]] || fail "${file##*/}'s Depends names $package, which ${program##*/} doesn't link"
    done
}

echo "== Depends"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$gtk_deb" "$work/root"
check_depends "$deb" "/usr/lib/quillane/quillane /usr/lib/quillane/modules/quillane-dialog.so"
# The program itself links no ncurses: only the dialog's module does, which
# it loads when both ends are a terminal, so that a run through a pipe
# doesn't wait for the loader to map and bind ncurses.
for program in quillane quillane-gtk; do
    ! readelf -d "$work/root/usr/lib/quillane/$program" | grep -q 'NEEDED.*libncurses' \
        || fail "$program links ncurses itself"
done
check_depends "$gtk_deb" /usr/lib/quillane/quillane-gtk quillane
[[ "$(dpkg-deb -f "$gtk_deb" Depends)" == "quillane (= 1.05-1),"* ]] \
    || fail "quillane-gtk doesn't depend on quillane of its own version"
[ -z "$(dpkg-deb -f "$deb" Depends | grep -w quillane-gtk)" ] || fail "quillane depends on quillane-gtk"
[ "$(dpkg-deb -f "$deb" Version)" = "$(dpkg-deb -f "$gtk_deb" Version)" ] || fail "the packages' versions differ"

echo "== The desktop entry and the metadata"
desktop_file=$work/root/usr/share/applications/org.example.Quillane.desktop
out=$(desktop-file-validate "$desktop_file" 2>&1) || fail "desktop-file-validate fails"
[ -z "$out" ] || { echo "$out"; fail "desktop-file-validate isn't silent"; }
grep -qx 'Exec=quillane-gtk' "$desktop_file" || fail "the desktop entry doesn't start quillane-gtk"
grep -qx 'Icon=org.example.Quillane' "$desktop_file" || fail "the desktop entry names another icon"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/org.example.Quillane.metainfo.xml" \
    >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "appstreamcli validate fails"; }
cat "$work/appstream.txt"
! grep -qE '^(E|W):' "$work/appstream.txt" || fail "appstreamcli reports errors or warnings"

# Both programs read the list of the quillane package, beside them through
# its link into /etc; without a display quillane-gtk writes the lines as
# quillane does. /etc/quillane is the package's in a private mount
# namespace, where /etc and /usr/share are throw-away.
mkdir "$work/home" "$work/system-dirs"
skipped="skipped: no private mount namespace here in which /etc/quillane can be the package's"
# Runs COMMAND there, in the test's home (root's own there, as root makes
# folders only in its own home), without a display; exit status 77 where no
# such namespace can be had.
in_package_system() { # COMMAND...
    "$source/scripts/private-system-dirs.sh" --always --root-home "$work/home" "$work/system-dirs" sh -c '
        mkdir -p /etc/quillane && cp "$1/etc/quillane/Quillane.ini" /etc/quillane/ || exit 77
        shift
        exec "$@"' sh "$work/root" \
        env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
        HOME="$work/home" "$@"
}
for program in quillane quillane-gtk; do
    echo "== $program, through /usr/bin/$program, through a pipe and without a display"
    # An ordinary user's namespace has a root, but no directory that is
    # root's alone (the machine's own show as nobody's), so no home where
    # that root makes the list's folders.
    [ "$(id -u)" -eq 0 ] || { echo "skipped: as an ordinary user, the namespace's root has no home of its own"; continue; }
    code=0
    out=$(in_package_system "$work/root/usr/bin/$program" 2>"$work/stderr") || code=$?
    if [ "$code" -eq 77 ]; then
        echo "$skipped"
        continue
    fi
    [ "$code" -eq 0 ] || fail "$program: exit code $code"
    lines=$(printf '%s\n' "$out" | wc -l)
    first=$(printf '%s\n' "$out" | head -n 1)
    echo "$lines lines, the first: $first"
    [ "$lines" -eq 56 ] || fail "$program: $lines lines, not the shipped list's 56"
    [ "$first" = "Desktop	$work/home/Desktop" ] || fail "$program: the first line isn't the shipped list's desktop"
    [ ! -s "$work/stderr" ] || { cat "$work/stderr"; fail "$program wrote to standard error"; }
done

echo "== quillane on a terminal: the dialog, from the package's module"
# A terminal of script(1)'s own at both ends; Enter, a second in, ends the
# dialog.
code=0
in_package_system TERM=xterm sh -c '(sleep 1; printf "\r") | timeout 20 script -qec "$1" /dev/null' \
    sh "$work/root/usr/bin/quillane" >"$work/terminal.txt" 2>&1 || code=$?
if [ "$code" -eq 77 ]; then
    echo "$skipped"
else
    [ "$code" -eq 0 ] || fail "quillane on a terminal: exit code $code"
    grep -q "Quillane Viewer" "$work/terminal.txt" || { cat -v "$work/terminal.txt"; fail "quillane drew no dialog"; }
    ! grep -q "can't be shown" "$work/terminal.txt" || { cat -v "$work/terminal.txt"; fail "quillane didn't load its dialog"; }
    echo "the dialog was drawn, and ended with Enter"
fi

echo "== Manual pages"
for page in quillane quillane-gtk; do
    MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/$page.1.gz" >"$work/man.txt" 2>"$work/man.err"
    head -n 3 "$work/man.txt"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man reports warnings for $page(1)"; }
done
# The folder table of quillane(1) whole at 80 columns: no blank line from
# its first row to its last.
MANWIDTH=80 man -E UTF-8 -l "$work/root/usr/share/man/man1/quillane.1.gz" 2>/dev/null \
    | sed -n '/^ *0, 16 /,/^ *24 /p' >"$work/table.txt"
[ "$(grep -c . "$work/table.txt")" -eq 17 ] || { cat "$work/table.txt"; fail "quillane(1)'s folder table isn't 17 rows at 80 columns"; }
! grep -qx ' *' "$work/table.txt" || { cat -A "$work/table.txt"; fail "quillane(1)'s folder table has a blank line at 80 columns"; }

echo "== Hardening"
# Built with dpkg-buildflags' flags, all hardening on. Debian 12's toolchain
# has no control-flow protection to give (its own /usr/bin/ls has none).
for program in quillane quillane-gtk; do
    hardening-check --nocfprotection "$work/root/usr/lib/quillane/$program" || fail "$program isn't hardened"
done
# The module is a shared object (no PIE to ask for), and calls nothing that
# _FORTIFY_SOURCE had to check at run time (its lintian override says so).
hardening-check --nopie --nofortify --nocfprotection "$work/root/usr/lib/quillane/modules/quillane-dialog.so" \
    || fail "the dialog's module isn't hardened"

echo "== lintian -I --pedantic"
# lintian's own scratch files go with ours.
TMPDIR="$work" lintian -I --pedantic "$deb" "$gtk_deb" >"$work/lintian.txt" 2>&1 || true
grep -v '^running with root privileges is not recommended!$' "$work/lintian.txt" || true
# The one tag an initial upload without a bug to close carries, and no other.
! grep -E '^[EWIPX]: ' "$work/lintian.txt" | grep -qv 'initial-upload-closes-no-bugs' \
    || fail "lintian reports more than initial-upload-closes-no-bugs"
# And the one override, which is all that may be overridden.
TMPDIR="$work" lintian -I --pedantic --show-overrides "$deb" "$gtk_deb" 2>/dev/null | grep '^O: ' >"$work/overrides.txt" || true
cat "$work/overrides.txt"
[ "$(cat "$work/overrides.txt")" = "O: quillane: hardening-no-fortify-functions [usr/lib/quillane/modules/quillane-dialog.so]" ] \
    || fail "lintian overrides other tags than the dialog module's fortify functions"

echo "== cmake --install"
DESTDIR="$work/prefix" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install failed"; }
installed=$(cd "$work/prefix" && find . -mindepth 1 | sort)
packaged=$( (dpkg-deb -c "$deb"; dpkg-deb -c "$gtk_deb") | awk '{ print $6 }' | sed 's|/$||' | sort -u)
[ "$installed" = "$packaged" ] || { diff <(echo "$packaged") <(echo "$installed") || true; fail "cmake --install lays out other files"; }
[ "$(readlink "$work/prefix/usr/bin/quillane")" = "../lib/quillane/quillane" ] || fail "the installed link points elsewhere"
[ "$(readlink "$work/prefix/usr/bin/quillane-gtk")" = "../lib/quillane/quillane-gtk" ] \
    || fail "the installed quillane-gtk link points elsewhere"

echo "== The list, a conffile: edited, reinstalled, upgraded, verified, purged"
# dpkg in a root of its own, which nothing else shares.
dpkg_root=$work/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates" "$dpkg_root/var/lib/dpkg/triggers"
touch "$dpkg_root/var/lib/dpkg/status" "$dpkg_root/var/lib/dpkg/available"
in_root() { dpkg --root="$dpkg_root" --force-depends --force-not-root --force-script-chrootless "$@"; }
list=$dpkg_root/etc/quillane/Quillane.ini
[ "$(dpkg-deb -I "$deb" conffiles)" = "/etc/quillane/Quillane.ini" ] \
    || fail "the list isn't the package's one conffile"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/upgrade" -D CPACK_DEBIAN_PACKAGE_RELEASE=2 \
    >"$work/cpack2.log" 2>&1 || { cat "$work/cpack2.log"; fail "no package of a higher version"; }
upgrade=$work/upgrade/quillane_1.05-2_amd64.deb
if in_root -i "$deb" >"$work/dpkg.log" 2>&1; then
    printf '; edited by the administrator\n[Quillane]\nFonts=20\n' >"$list"
    in_root -i "$deb" >>"$work/dpkg.log" 2>&1 || fail "the reinstall failed"
    grep -q 'edited by the administrator' "$list" || fail "the reinstall put the shipped list back"
    in_root -i "$upgrade" >>"$work/dpkg.log" 2>&1 || fail "the upgrade failed"
    [ "$(dpkg-query --root="$dpkg_root" -W -f='${Version}' quillane)" = "1.05-2" ] || fail "no upgrade took place"
    grep -q 'edited by the administrator' "$list" || fail "the upgrade put the shipped list back"
    verify=$(dpkg --root="$dpkg_root" --verify quillane || true)
    echo "dpkg --verify: $verify"
    [[ "$verify" == *" c /etc/quillane/Quillane.ini" ]] || fail "dpkg --verify doesn't report the edited list"
    in_root --purge quillane >>"$work/dpkg.log" 2>&1 || fail "the purge failed"
    [ ! -e "$list" ] && [ ! -e "$dpkg_root/etc/quillane" ] || fail "the purge left the list"
else
    cat "$work/dpkg.log"
    fail "dpkg couldn't install into a root of its own"
fi

exit "$status"
