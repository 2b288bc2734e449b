#!/bin/bash
# scripts/private-system-dirs.sh decides from the mounts it sees, not from
# anything the caller sets: the command always runs on throw-away
# /usr/share and /etc, a nested --empty empties them, and a command started
# inside /usr/share writes to the overlay.
# Usage: private_system_dirs_test.sh SOURCE
set -euo pipefail
script=$1/scripts/private-system-dirs.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-system-dirs-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/scratch" "$work/nested"
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! "$script" --always "$work/scratch" true 2>"$work/err"; then
    echo "skipped: $(cat "$work/err")"
    exit 77
fi
"$script" --check && fail "--check says this process, outside, is inside"

# A variable that once meant "already inside" changes nothing now.
QUILLANE_PRIVATE_SYSTEM_DIRS=1 "$script" --always "$work/scratch" "$script" --check \
    || fail "the command ran without the overlays"

# Nested: the outer overlays stay, and --empty empties the folders.
inner='"$1" --check || exit 3; "$1" --empty "$2" sh -c "[ -z \"\$(ls -A /usr/share)\" ] && [ -z \"\$(ls -A /etc/xdg)\" ]"'
"$script" --always "$work/scratch" bash -c "$inner" bash "$script" "$work/nested" \
    || fail "a nested --empty didn't empty /usr/share and /etc/xdg"

# Started in /usr/share, the command's writes go to the overlay.
name=quillane-probe-$$-$RANDOM
(cd /usr/share && "$script" --always "$work/scratch" sh -c "touch ./$name && [ -e /usr/share/$name ]") \
    || fail "a file written in . didn't reach the overlay's /usr/share"
[ ! -e "/usr/share/$name" ] || { rm -f "/usr/share/$name"; fail "a file written in . reached the real /usr/share"; }
[ -z "$(ls -A "$work/scratch")" ] || fail "the scratch folder kept something"
exit "$status"
