#!/bin/bash
# scripts/with-private-tmp.sh judges only what its command left in /tmp:
# each kind of leftover that the run's tools make there fails it and is
# named, while other work writing to the machine's /tmp at the same time
# plays no part. The machine's /tmp is, for the test, a folder of its own,
# mounted over /tmp in a mount namespace of the test's (as root only).
# Usage: private_tmp_test.sh SOURCE
set -euo pipefail
script=$1/scripts/with-private-tmp.sh
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skipped: the machine's /tmp is stood in for by a mount, which needs root and a private mount namespace"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-private-tmp-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 1777 "$work/machine-tmp"
# The script is run from the stand-in, since the source may be below /tmp
# itself, and so out of sight once the stand-in is mounted there.
cp "$script" "$work/machine-tmp/with-private-tmp.sh"
script=/tmp/with-private-tmp.sh
status=0
fail() { echo "FAIL: $*"; status=1; }

# Runs the script on a command, with the test's folder standing in for the
# machine's /tmp; prints what it said, then its exit status.
judged() { # command...
    unshare --mount --propagation private sh -c \
        'mount --bind "$1" /tmp && shift && { "$@" 2>&1; echo "status $?"; }' sh "$work/machine-tmp" "$script" "$@"
}
# A Unix socket at a path, as tmux and X make them.
socket='import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])'

# Each kind of leftover: what the command does, and the entry it leaves.
while IFS='|' read -r what command entry; do
    said=$(judged sh -c "$command" sh "$socket")
    [[ $said == *"FAIL: the run left these behind in its /tmp"*"$entry"*"status 1" ]] \
        || fail "$what: not failed, or not named ($said)"
done <<'EOF'
a tmux socket|mkdir -m 0700 /tmp/tmux-0 && python3 -c "$1" /tmp/tmux-0/default|/tmp/tmux-0/default
a Wine server's folder|mkdir -p /tmp/.wine-0/server-801-2a|/tmp/.wine-0
an X socket and its lock|mkdir -m 1777 /tmp/.X11-unix && python3 -c "$1" /tmp/.X11-unix/X97 && touch /tmp/.X97-lock|/tmp/.X11-unix
a file|echo left >/tmp/quillane-left-behind|/tmp/quillane-left-behind
EOF

# A run that cleans up after itself passes while other work fills the
# machine's /tmp: a file, a tmux socket folder and a Wine server's folder
# made there all through the run.
others='for n in $(seq 1 50); do
    mkdir -p "$1/other-$n" "$1/.wine-1000/server-$n" "$1/tmux-1000"
    touch "$1/tmux-1000/default-$n"
    sleep 0.01
done'
said=$(unshare --mount --propagation private sh -c '
    mount --bind "$1" /tmp && shift
    sh -c "$1" sh /tmp & writer=$!
    shift
    "$@" sh -c "sleep 0.2; mkdir /tmp/own && echo inside >/tmp/own/file && rm -r /tmp/own" 2>&1
    echo "status $?"
    wait $writer' sh "$work/machine-tmp" "$others" "$script")
[[ $said == "status 0" ]] || fail "a clean run failed on other work's files ($said)"
[ -e "$work/machine-tmp/other-50" ] || fail "the other work's files didn't reach the machine's /tmp"

# A command started in a folder below /tmp (a clone there) runs in it, at
# its own path, and the folders on the way to it don't count as leftovers;
# the rest of the machine's /tmp stays out of sight.
mkdir -p "$work/machine-tmp/clone/of/quillane"
echo here >"$work/machine-tmp/clone/of/quillane/marker"
touch "$work/machine-tmp/machine-file"
said=$(unshare --mount --propagation private sh -c 'mount --bind "$1" /tmp && cd /tmp/clone/of/quillane &&
    { "$2" sh -c "[ \"\$(pwd -P)\" = /tmp/clone/of/quillane ] && [ \"\$(cat marker)\" = here ] && ! [ -e /tmp/machine-file ]" 2>&1
      echo "status $?"; }' sh "$work/machine-tmp" "$script")
[[ $said == "status 0" ]] || fail "a command started below /tmp didn't run in its folder, or it failed ($said)"
[ -e "$work/machine-tmp/clone/of/quillane/marker" ] || fail "the folder below /tmp lost its file"

# The command's own status comes back, and the run's /tmp goes with it.
said=$(judged sh -c 'exit 3')
[[ $said == "status 3" ]] || fail "a failing command's status didn't come back ($said)"
left=$(find "$work/machine-tmp" -maxdepth 1 -name 'quillane-tmp-*')
[ -z "$left" ] || fail "the run's /tmp stayed on the machine: $left"
exit "$status"
