#!/bin/bash
# scripts/install-deps.sh with stand-ins for id, dpkg-query, sudo and
# apt-get on a PATH of their own: root installs what is missing itself, a
# user whom sudo lets in without a password installs through it, and a user
# without sudo, or whom sudo would ask for a password away from a terminal,
# is told in one line what to run as root, with no prompt and nothing
# installed; with nothing missing nothing is run. "all" takes the build
# dependencies from debian/control through apt (apt-get build-dep on the
# source tree), names what apt says is missing, and installs them with
# build-dep, the rest of its list with install.
# Usage: install_deps_test.sh SOURCE
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-install-deps-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# Each stand-in writes its call to $CALLS.
bin=$work/bin
mkdir "$bin"
cat >"$bin/id" <<'EOF'
#!/bin/bash
case "$*" in
-u) echo "$STUB_UID" ;;
-un) echo "$STUB_USER" ;;
-nG) echo "$STUB_GROUPS" ;;
*) exit 1 ;;
esac
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
[ "$STUB_INSTALLED" = yes ] && printf 'install ok installed'
EOF
# i386 is a foreign architecture already (for wine32:i386).
cat >"$bin/dpkg" <<'EOF'
#!/bin/bash
[ "$1" = --print-foreign-architectures ] && echo i386
EOF
# apt-get -s (a simulation) says it would install what STUB_BUILD_DEPS
# names, as apt prints it.
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "${STUB_VIA:-}apt-get $*" >>"$CALLS"
if [ "$1" = -s ]; then
    for package in ${STUB_BUILD_DEPS:-}; do echo "Inst $package (1.0 Debian:12/stable [amd64])"; done
fi
EOF
# sudo: "allowed" lets the user in without a password, "password" would
# ask for one (and -n refuses), as for a user sudo doesn't know.
cat >"$bin/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$CALLS"
[ "$1" = -n ] || { echo "prompted for a password" >>"$CALLS"; exit 1; }
[ "$STUB_SUDO" = allowed ] || { echo "sudo: a password is required" >&2; exit 1; }
shift
[ "$1" = true ] && exit 0
STUB_VIA="sudo " exec "$@"
EOF
chmod +x "$bin"/*
# The few tools it needs besides, as they are (linked after the chmod,
# which would follow the links).
for tool in tr grep dirname awk; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

# uid | user | groups | sudo (none, allowed, password) | installed | exit status | what is run
while IFS='|' read -r uid user groups sudo installed want_status want_calls; do
    case_dir=$work/$user-$sudo-$installed
    mkdir "$case_dir"
    [ "$sudo" != none ] || mv "$bin/sudo" "$work/sudo.off"
    result=0
    env -i PATH="$bin" CALLS="$case_dir/calls" STUB_UID="$uid" STUB_USER="$user" STUB_GROUPS="$groups" \
        STUB_SUDO="$sudo" STUB_INSTALLED="$installed" \
        "$BASH" "$source/scripts/install-deps.sh" linux </dev/null >"$case_dir/out" 2>"$case_dir/err" || result=$?
    [ "$sudo" != none ] || mv "$work/sudo.off" "$bin/sudo"
    calls=$(grep -o '^sudo -n true$\|^sudo -v$\|^prompted.*\|^\(sudo -n \)\?apt-get install' "$case_dir/calls" 2>/dev/null \
        | tr '\n' ',' || true)
    label="$user (sudo: $sudo, installed: $installed)"
    [ "$result" = "$want_status" ] || fail "$label: exit status $result, not $want_status"
    [ "$calls" = "$want_calls" ] || fail "$label: ran '$calls', not '$want_calls'"
    if [ "$want_status" = 1 ]; then
        # One line on standard error: the packages, and the command for root.
        line="install-deps.sh: cmake ninja-build g++ libncurses-dev must be installed first, which only root can do:"
        line+=" as root, run \`bash $(cd "$source/scripts" && pwd)/install-deps.sh linux\`, then run this again as $user"
        if [ "$(wc -l <"$case_dir/err")" -ne 1 ] || ! grep -qF "$line" "$case_dir/err"; then
            fail "$label: not told in one line what to run as root:"
            cat "$case_dir/err"
        fi
    fi
done <<'EOF'
0|root|root|none|no|0|apt-get install,
0|root|root|allowed|no|0|apt-get install,
1000|newcomer|newcomer users|none|no|1|
1000|newcomer|newcomer users|password|no|1|sudo -n true,
1000|admin|admin sudo users|password|no|1|sudo -n true,
1000|helper|helper sudo|allowed|no|0|sudo -n true,sudo -n apt-get install,
1000|done|done|none|yes|0|
0|rootdone|root|allowed|yes|0|
EOF

# What "all" would install, from the line a user without sudo is told, and
# what root installs.
deps="libfake-build-dep-dev fake-test-tool"
env -i PATH="$bin" CALLS="$work/all-calls" STUB_UID=1000 STUB_USER=newcomer STUB_GROUPS=newcomer \
    STUB_INSTALLED=no STUB_BUILD_DEPS="$deps" \
    "$BASH" "$source/scripts/install-deps.sh" all </dev/null 2>"$work/all-err" >/dev/null || true
mv "$work/sudo.off" "$bin/sudo" 2>/dev/null || true
all=" $(sed -n 's/^.*install-deps.sh: \(.*\) must be installed first.*$/\1/p' "$work/all-err") "
[ -n "${all// }" ] || { fail "a user without sudo isn't told what \`install-deps.sh all\` installs:"; cat "$work/all-err"; }
grep -qxF "apt-get -s -q build-dep $source" "$work/all-calls" \
    || fail "\`install-deps.sh all\` doesn't ask apt for the build dependencies of $source/debian/control"
for package in $deps g++-mingw-w64-i686 lintian; do
    [[ $all == *" $package "* ]] || fail "\`install-deps.sh all\` doesn't name $package"
done
env -i PATH="$bin" CALLS="$work/root-calls" STUB_UID=0 STUB_USER=root STUB_GROUPS=root \
    STUB_INSTALLED=no STUB_BUILD_DEPS="$deps" \
    "$BASH" "$source/scripts/install-deps.sh" all </dev/null >/dev/null 2>&1 || fail "\`install-deps.sh all\` failed as root"
grep -q "^apt-get build-dep -y .* $source\$" "$work/root-calls" \
    || fail "root's \`install-deps.sh all\` doesn't install debian/control's build dependencies with apt-get build-dep"
if grep "^apt-get install" "$work/root-calls" | grep -qw -e libfake-build-dep-dev -e fake-test-tool; then
    fail "root's \`install-deps.sh all\` names build dependencies to apt-get install too"
fi
exit "$status"
