#!/bin/bash
# The Debian package, made afresh by cpack from the build tree BUILD: laid
# out as Debian expects, what it depends on matching what the program links,
# clean for lintian, its manual page rendering without warnings, and the
# program, unpacked into a scratch root and started through /usr/bin's link,
# finding the list that ships beside it. `cmake --install` to a prefix must
# give the same files.
# Usage: check_deb.sh BUILD SOURCE
set -euo pipefail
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
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: cpack made no quillane_1.05-1_amd64.deb"; exit 1; }

echo "== Files"
expected="drwxr-xr-x ./usr/
drwxr-xr-x ./usr/bin/
lrwxrwxrwx ./usr/bin/quillane -> ../lib/quillane/quillane
drwxr-xr-x ./usr/lib/
drwxr-xr-x ./usr/lib/quillane/
-rw-r--r-- ./usr/lib/quillane/Quillane.ini
-rwxr-xr-x ./usr/lib/quillane/quillane
drwxr-xr-x ./usr/share/
drwxr-xr-x ./usr/share/doc/
drwxr-xr-x ./usr/share/doc/quillane/
-rw-r--r-- ./usr/share/doc/quillane/README.md.gz
-rw-r--r-- ./usr/share/doc/quillane/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/quillane/copyright
drwxr-xr-x ./usr/share/man/
drwxr-xr-x ./usr/share/man/man1/
-rw-r--r-- ./usr/share/man/man1/quillane.1.gz"
listing=$(dpkg-deb -c "$deb" | awk '{ line = $1; for (i = 6; i <= NF; ++i) line = line " " $i; print line }')
echo "$listing"
[ "$listing" = "$expected" ] || fail "the package's files aren't the expected ones"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = "root/root" ] || fail "files owned by $owners"

echo "== Depends"
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
read -r -a named <<<"$(echo "$depends" | tr ',' '\n' | awk '{ printf "%s ", $1 }')"
linked=()
for library in $(readelf -d "$work/root/usr/lib/quillane/quillane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found { print $NF; found = 1 }')
    package=$(package_of "$path")
    echo "links $library: $package"
    linked+=("$package")
    [[ " ${named[*]} " == *" $package "* ]] || fail "links $library of $package, which Depends doesn't name"
done
for package in "${named[@]}"; do
    [[ " ${linked[*]} " == *" $package "* ]] || fail "Depends names $package, which the program doesn't link"
done

echo "== The program, through /usr/bin/quillane"
mkdir "$work/home" "$work/system-dirs"
out=$("$source/scripts/private-system-dirs.sh" "$work/system-dirs" \
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$work/home" "$work/root/usr/bin/quillane") \
    || code=$?
if [ "${code:-0}" -eq 77 ]; then
    echo "skipped: no private mount namespace for the machine-wide folders the shipped list creates as root"
else
    [ "${code:-0}" -eq 0 ] || fail "exit code ${code:-0}"
    lines=$(printf '%s\n' "$out" | wc -l)
    first=$(printf '%s\n' "$out" | head -n 1)
    echo "$lines lines, the first: $first"
    [ "$lines" -eq 56 ] || fail "$lines lines, not the shipped list's 56"
    [ "$first" = "Desktop	$work/home/Desktop" ] || fail "the first line isn't the shipped list's desktop"
fi

echo "== Manual page"
MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/quillane.1.gz" >"$work/man.txt" 2>"$work/man.err"
head -n 3 "$work/man.txt"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man reports warnings"; }

echo "== lintian"
# lintian's own scratch files go with ours.
TMPDIR="$work" lintian "$deb" >"$work/lintian.txt" 2>&1 || true
grep -v '^running with root privileges is not recommended!$' "$work/lintian.txt" || true
! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors"

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix/usr" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
installed=$(cd "$work/prefix" && find . -mindepth 1 | sort)
packaged=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|/$||' | sort)
[ "$installed" = "$packaged" ] || { diff <(echo "$packaged") <(echo "$installed") || true; fail "cmake --install lays out other files"; }
[ "$(readlink "$work/prefix/usr/bin/quillane")" = "../lib/quillane/quillane" ] || fail "the installed link points elsewhere"

exit "$status"
