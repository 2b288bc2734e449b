#!/bin/bash
# scripts/with-xvfb.sh leaves nothing in /tmp where it can't give the
# server a /tmp of its own (a user in a chroot or a container, where no
# namespace can be made): no /tmp/.X11-unix outlives the server, and a
# client still reaches it. The machine's /tmp is, for the test, a folder of
# its own mounted over /tmp in a mount namespace of the test's (as root
# only), and the script's own namespace is refused by an unshare that
# fails.
# Usage: xvfb_tmp_test.sh SOURCE
set -euo pipefail
script=$1/scripts/with-xvfb.sh
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skipped: the machine's /tmp is stood in for by a mount, which needs root and a private mount namespace"
    exit 77
fi
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-xvfb-tmp-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 1777 "$work/machine-tmp"
# The script and the failing unshare are run from the stand-in, since the
# source and the test's folder may be below /tmp itself, and so out of
# sight once the stand-in is mounted there.
mkdir "$work/machine-tmp/tools"
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' \
    >"$work/machine-tmp/tools/unshare"
chmod +x "$work/machine-tmp/tools/unshare"
cp "$script" "$work/machine-tmp/with-xvfb.sh"
said=$(unshare --mount --propagation private sh -c \
    'mount --bind "$1" /tmp && PATH="$2:$PATH" && export PATH && env -u DISPLAY -u TMPDIR QUILLANE_NEW_XVFB=1 \
        bash /tmp/with-xvfb.sh sh -c "xdpyinfo >/dev/null && echo reached \$DISPLAY"' \
    sh "$work/machine-tmp" /tmp/tools 2>&1) || true
rm -r "$work/machine-tmp/with-xvfb.sh" "$work/machine-tmp/tools"
status=0
[[ $said == "reached :"* ]] || { echo "FAIL: no client reached the server ($said)"; status=1; }
left=$(find "$work/machine-tmp" -mindepth 1 -printf '/tmp/%P\n')
[ -z "$left" ] || { echo "FAIL: the server left these behind in /tmp: $left"; status=1; }
exit "$status"
