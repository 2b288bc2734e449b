#!/bin/bash
# The Debian packages that dpkg-buildpackage made in OUT (scripts/
# debian-packages.sh build), quillane and quillane-gtk with their -dbgsym:
# laid out as Debian expects, what each depends on matching what its
# program links (and quillane-gtk on quillane of the same version), the
# programs stripped with their debug symbols in the -dbgsym packages by
# build id, the desktop entry and AppStream metadata valid, the manual
# pages rendering without warnings, hardened as this release's
# dpkg-buildflags ask, and clean for lintian. How the installed packages
# behave is debian/tests' (autopkgtest).
# Usage: check_deb.sh OUT
set -euo pipefail
# ldconfig, and what dpkg looks for, are in /sbin, which a user's PATH lacks.
PATH=$PATH:/usr/sbin:/sbin
packages=$1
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

arch=$(dpkg --print-architecture)
deb=$packages/quillane_1.05-1_$arch.deb
gtk_deb=$packages/quillane-gtk_1.05-1_$arch.deb
changes=$packages/quillane_1.05-1_$arch.changes
for file in "$deb" "$gtk_deb" "$packages/quillane-dbgsym_1.05-1_$arch.deb" "$packages/quillane-gtk-dbgsym_1.05-1_$arch.deb" \
            "$packages/quillane_1.05-1_$arch.buildinfo" "$changes"; do
    [ -f "$file" ] || { ls "$packages"; echo "FAIL: dpkg-buildpackage made no ${file##*/}"; exit 1; }
done

files_of() { # a package's files, with their modes and link targets, by path
    dpkg-deb -c "$1" | awk '$6 != "./" { line = $1; for (i = 6; i <= NF; ++i) line = line " " $i; print line }' \
        | LC_ALL=C sort -k 2,2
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
[[ "$(dpkg-deb -f "$gtk_deb" Depends)" == "quillane (= $(dpkg-deb -f "$gtk_deb" Version)),"* ]] \
    || fail "quillane-gtk doesn't depend on quillane of its own version"
[ -z "$(dpkg-deb -f "$deb" Depends | grep -w quillane-gtk)" ] || fail "quillane depends on quillane-gtk"
[ "$(dpkg-deb -f "$deb" Version)" = "$(dpkg-deb -f "$gtk_deb" Version)" ] || fail "the packages' versions differ"

echo "== Installed-Size"
# What the files take, in KiB as dpkg counts them (each file's size rounded
# up, one for each folder and link).
for file in "$deb" "$gtk_deb"; do
    rm -rf "$work/size" && dpkg-deb -x "$file" "$work/size"
    counted=$(find "$work/size" -mindepth 1 -printf '%y %s\n' | awk '$1 == "f" { k += int(($2 + 1023) / 1024); next } { k += 1 } END { print k }')
    said=$(dpkg-deb -f "$file" Installed-Size)
    echo "${file##*/}: Installed-Size $said, the files $counted"
    [ "$said" -ge "$counted" ] && [ "$said" -le $((counted + 8)) ] || fail "${file##*/}: Installed-Size $said for $counted KiB of files"
done

echo "== The desktop entry and the metadata"
desktop_file=$work/root/usr/share/applications/org.example.Quillane.desktop
out=$(desktop-file-validate "$desktop_file" 2>&1) || fail "desktop-file-validate fails"
[ -z "$out" ] || { echo "$out"; fail "desktop-file-validate isn't silent"; }
grep -qx 'Exec=quillane-gtk' "$desktop_file" || fail "the desktop entry doesn't start quillane-gtk"
grep -qx 'Icon=org.example.Quillane' "$desktop_file" || fail "the desktop entry names another icon"
# AppStream 1.0 (Debian 13) warns where the metadata names no home page,
# which 0.16 (Debian 12) doesn't ask for; the project has none to name, so
# that warning, and only it, may fail the validation.
metainfo=$work/root/usr/share/metainfo/org.example.Quillane.metainfo.xml
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.txt" 2>&1 && valid=yes || valid=no
cat "$work/appstream.txt"
! grep -E '^(E|W):' "$work/appstream.txt" | grep -qv ': url-homepage-missing$' \
    || fail "appstreamcli reports errors or warnings"
[ "$valid" = yes ] || grep -qE '^W: .*: url-homepage-missing$' "$work/appstream.txt" || fail "appstreamcli validate fails"
# What lintian runs on the tree, with that one warning taken for what it is:
# where this passes, lintian's appstream-metadata-validation-failed is that
# warning and nothing else.
homepage_only=""
if appstreamcli validate-tree --no-net --override=url-homepage-missing=info "$work/root" >/dev/null 2>&1; then
    homepage_only="|appstream-metadata-validation-failed"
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

echo "== Debug symbols"
# Each ELF file stripped, with a .gnu_debuglink and its symbols in the
# -dbgsym package under its build id.
for pair in "quillane:usr/lib/quillane/quillane" "quillane:usr/lib/quillane/modules/quillane-dialog.so" \
            "quillane-gtk:usr/lib/quillane/quillane-gtk"; do
    package=${pair%%:*} file=$work/root/${pair#*:}
    dpkg-deb -x "$packages/${package}-dbgsym_1.05-1_$arch.deb" "$work/debug"
    id=$(readelf -n "$file" 2>/dev/null | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
    debug=$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    echo "${pair#*:}: build id $id"
    [ -n "$id" ] || fail "${pair#*:} has no build id"
    # Read whole first: under pipefail, grep -q ending at its first match
    # would make readelf's SIGPIPE the pipeline's status.
    sections=$(readelf -S "$file" 2>/dev/null || true)
    ! grep -q ' \.symtab ' <<<"$sections" || fail "${pair#*:} isn't stripped"
    grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "${pair#*:} has no .gnu_debuglink"
    [ -f "$debug" ] || fail "${package}-dbgsym has no symbols for ${pair#*:}"
    [ ! -f "$debug" ] || readelf -S "$debug" 2>/dev/null | grep -q ' \.debug_info ' || fail "${debug##*/} has no .debug_info"
done
for package in quillane quillane-gtk; do
    [ "$(dpkg-deb -f "$packages/${package}-dbgsym_1.05-1_$arch.deb" Depends)" = "$package (= 1.05-1)" ] \
        || fail "${package}-dbgsym doesn't depend on $package of its version"
done

echo "== Hardening"
# All of what dpkg-buildflags gives with hardening=+all (debian/rules).
# Control-flow protection (x86's IBT and shadow stack) and branch protection
# (arm64's) are judged only where this release's flags ask for them: Debian
# 12's ask for neither, and its own /usr/bin/ls lacks them.
flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
help=$(hardening-check --help 2>&1 || true)
not_asked=()
not_judged() { [[ "$help" != *"$1"* ]] || not_asked+=("$1"); }
# Every unit of our own was compiled with the protection options the flags
# give, as the compiler recorded them in the debug symbols (dwz moves the
# strings the programs share to the packages' common file).
producers=$(find "$work/debug/usr/lib/debug" -name '*.debug' -type f -exec readelf -z -p .debug_str {} \; 2>/dev/null \
    | grep -o 'GNU C++.*' | sort -u || true)
[ -n "$producers" ] || fail "the debug symbols name no compiler of a C++ unit"
for flag in $flags; do
    case $flag in
    -fstack-protector* | -fstack-clash-protection | -fcf-protection* | -mbranch-protection=*)
        # GCC records -fcf-protection by its value, full.
        pattern=$flag
        [ "$flag" != -fcf-protection ] || pattern="$flag(=full)?"
        missing=$(grep -vE -- " $pattern( |\$)" <<<"$producers" || true)
        [ -z "$missing" ] || { echo "$missing"; fail "units compiled without $flag"; unprotected=yes; }
        ;;
    esac
done
[ -n "${unprotected:-}" ] || echo "our units, compiled with $(wc -l <<<"$producers") sets of options, each with the flags' protection options"
# The linker marks a program as having control-flow protection only where
# every object in it is marked, the C library's start files among them.
# Where those lack the mark (Debian 13's), no program of the release has it,
# whatever its flags: what holds it then is the check of the units above.
start_files_marked() {
    local file path
    for file in Scrt1.o crti.o crtn.o; do
        path=$(c++ -print-file-name="$file")
        [ -f "$path" ] && readelf -n "$path" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || return 1
    done
}
case $flags in
*-fcf-protection*)
    if start_files_marked; then
        echo "dpkg-buildflags asks for control-flow protection"
    else
        echo "dpkg-buildflags asks for control-flow protection; the C library's start files lack its mark, so no program has it"
        not_judged --nocfprotection
    fi
    ;;
*)
    echo "dpkg-buildflags asks for no control-flow protection: hardening-check doesn't either"
    not_judged --nocfprotection
    ;;
esac
case $flags in
*-mbranch-protection*) echo "dpkg-buildflags asks for branch protection" ;;
*) not_judged --nobranchprotection ;;
esac
for program in quillane quillane-gtk; do
    hardening-check "${not_asked[@]}" "$work/root/usr/lib/quillane/$program" || fail "$program isn't hardened"
done
# The module is a shared object (no PIE to ask for), and calls nothing that
# _FORTIFY_SOURCE had to check at run time (its lintian override says so).
hardening-check --nopie --nofortify "${not_asked[@]}" "$work/root/usr/lib/quillane/modules/quillane-dialog.so" \
    || fail "the dialog's module isn't hardened"

echo "== lintian -EvIL +pedantic"
# Every package of the upload; lintian's own scratch files go with ours.
TMPDIR="$work" lintian -EvIL +pedantic "$changes" >"$work/lintian.txt" 2>&1 || true
grep -E '^[EWIPX]: ' "$work/lintian.txt" || true
# The tag an initial upload without a bug to close carries, and the
# experimental one for programs in a folder of their own under /usr/lib,
# and (Debian 13's lintian) the metadata's missing home page; no other. An
# override can't say the last: Debian 12's lintian knows no such tag, and
# takes an override of it for an error.
! grep -E '^[EWIPX]: ' "$work/lintian.txt" | grep -qvE " (initial-upload-closes-no-bugs|executable-in-usr-lib$homepage_only) " \
    || fail "lintian reports more than initial-upload-closes-no-bugs and executable-in-usr-lib"
grep -qE '^[EWIPX]: ' "$work/lintian.txt" || { cat "$work/lintian.txt"; fail "lintian said nothing: did it run?"; }
# And the one override, which is all that may be overridden.
TMPDIR="$work" lintian -EvIL +pedantic --show-overrides "$changes" 2>/dev/null | grep '^O: ' >"$work/overrides.txt" || true
cat "$work/overrides.txt"
[ "$(cat "$work/overrides.txt")" = "O: quillane: hardening-no-fortify-functions [usr/lib/quillane/modules/quillane-dialog.so]" ] \
    || fail "lintian overrides other tags than the dialog module's fortify functions"

exit "$status"
