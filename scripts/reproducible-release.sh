#!/bin/bash
# Builds the Windows release files twice, from two copies of this tree at
# different paths, the second as another user (nobody, where this runs as
# root) and with another umask (077 against 022), and holds them to the
# same bytes: Quillane.exe and Quillane-1.05-win32.zip with its SHA256SUMS.
# The file times come from SOURCE_DATE_EPOCH, here the last commit's time.
# Prints the checksums of both builds; fails on any difference. (The
# Debian packages are reprotest's: scripts/debian-packages.sh reprotest.)
# Usage: scripts/reproducible-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Root in a clone that another user owns: git would refuse the clone for its
# "dubious ownership". Root runs this tree's scripts and builds already, so
# it trusts the tree; git is told so for this clone alone.
git=(git -c safe.directory="$root" -C "$root")
: "${SOURCE_DATE_EPOCH:=$("${git[@]}" log -1 --format=%ct 2>/dev/null || echo 0)}"
export SOURCE_DATE_EPOCH

build() { # copy umask [user] -> builds the release files there, as that user
    local copy=$1 mask=$2 user=${3:-}
    mkdir -p "$copy"
    "${git[@]}" ls-files -z --cached --others --exclude-standard \
        | (cd "$root" && xargs -0 cp --parents -t "$copy" 2>/dev/null || true)
    local as=()
    if [ -n "$user" ]; then
        chown -R "$user:" "$copy"
        chmod o+x "$work" "$(dirname "$copy")" "$(dirname "$(dirname "$copy")")"
        mkdir -p "$work/home-$user" && chown "$user:" "$work/home-$user"
        as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env HOME="$work/home-$user")
    fi
    "${as[@]}" bash -c '
        set -e
        copy=$1 log=$2
        umask "$3"
        cd "$copy"
        for preset in win32-release; do
            cmake --preset "$preset" >"$log" 2>&1 || { cat "$log"; exit 1; }
            cmake --build --preset "$preset" >"$log" 2>&1 || { cat "$log"; exit 1; }
            (cd "build/$preset" && cpack >"$log" 2>&1) || { cat "$log"; exit 1; }
        done' build "$copy" "$copy/build.log" "$mask"
}
build "$work/first/quillane" 022
second_user=""
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    second_user=nobody
else
    echo "not root: the second copy is built by the same user"
fi
build "$work/second/elsewhere/copy of quillane" 077 "$second_user"

status=0
for file in win32-release/bin/Quillane.exe win32-release/Quillane-1.05-win32.zip win32-release/SHA256SUMS; do
    first=$work/first/quillane/build/$file
    second="$work/second/elsewhere/copy of quillane/build/$file"
    a=$(sha256sum <"$first" | cut -d' ' -f1)
    b=$(sha256sum <"$second" | cut -d' ' -f1)
    echo "${file##*/}: $a, $b"
    if [ "$a" != "$b" ]; then
        echo "FAIL: ${file##*/} differs between the two builds"
        status=1
    fi
done
# Nor does the program carry the path it was built at.
first=$work/first/quillane/build
if grep -q -a -F "$work/first" "$first/win32-release/bin/Quillane.exe"; then
    echo "FAIL: Quillane.exe holds its build path"
    status=1
fi
exit "$status"
