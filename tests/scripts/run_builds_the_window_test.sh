#!/bin/bash
# scripts/run.sh on a copy of the scripts, with stand-ins for cmake,
# pkg-config and dpkg-query on a PATH of their own: it builds quillane-gtk
# beside quillane exactly where pkg-config finds the modules CMake looks for
# (gtk4, gtk4-x11, x11), runs quillane, and says at the end how to start
# the window or what to install for it.
# Usage: run_builds_the_window_test.sh SOURCE
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-run-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

bin=$work/bin
mkdir "$bin"
# cmake: the build writes down its targets and leaves a quillane that prints
# one line, as the real one prints the list.
cat >"$bin/cmake" <<'EOF'
#!/bin/bash
if [ "$1" = --build ]; then
    targets=()
    while [ $# -gt 0 ]; do
        [ "$1" = --target ] && { shift; while [ $# -gt 0 ] && [[ $1 != -* ]]; do targets+=("$1"); shift; done; continue; }
        shift
    done
    echo "${targets[*]}" >"$CALLS"
    mkdir -p build/linux/bin
    printf '#!/bin/sh\necho "Desktop\t$HOME/Desktop"\n' >build/linux/bin/quillane
    chmod +x build/linux/bin/quillane
fi
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
printf 'install ok installed'
EOF
cat >"$bin/pkg-config" <<'EOF'
#!/bin/bash
[ "$1" = --exists ] && shift
for module in "$@"; do
    [[ " $STUB_MODULES " == *" $module "* ]] || exit 1
done
EOF
chmod +x "$bin"/*
# The rest of what it runs, as it is; pkg-config only where a case has one.
for tool in bash env id stat getent cut find mktemp mkdir rm cat dirname awk unshare mount chmod sh true; do
    ln -s "$(type -P "$tool")" "$bin/$tool"
done
mv "$bin/pkg-config" "$work/pkg-config"

# pkg-config there | the modules it finds | what is built | the closing line says
while IFS='|' read -r has_pkg_config modules want_targets want_note; do
    case_dir=$work/case-$has_pkg_config-${modules// /_}
    mkdir -p "$case_dir/scripts"
    cp "$source/scripts/run.sh" "$source/scripts/install-deps.sh" "$source/scripts/private-system-dirs.sh" \
        "$case_dir/scripts/"
    rm -f "$bin/pkg-config"
    [ "$has_pkg_config" = no ] || ln -s "$work/pkg-config" "$bin/pkg-config"
    result=0
    (cd "$case_dir" && env -i PATH="$bin" CALLS="$case_dir/calls" STUB_MODULES="$modules" TMPDIR="$work" \
        bash scripts/run.sh >"$case_dir/out" 2>"$case_dir/err") || result=$?
    label="pkg-config: $has_pkg_config, modules: '$modules'"
    if [ "$result" -eq 77 ]; then
        echo "skipped: no private mount namespace here for root"
        exit 77
    fi
    [ "$result" -eq 0 ] || { fail "$label: exit status $result"; cat "$case_dir/err"; continue; }
    [ "$(cat "$case_dir/calls")" = "$want_targets" ] \
        || fail "$label: built '$(cat "$case_dir/calls")', not '$want_targets'"
    grep -q "^Desktop	" "$case_dir/out" || fail "$label: quillane's lines didn't come"
    [ "$(tail -n 1 "$case_dir/err")" = "run.sh: $want_note" ] \
        || fail "$label: closed with '$(tail -n 1 "$case_dir/err")', not 'run.sh: $want_note'"
done <<'EOF'
yes|gtk4 gtk4-x11 x11|quillane quillane-gtk|build/linux/bin/quillane-gtk shows the list in a window, in your own home
yes|gtk4 x11|quillane|quillane-gtk, the window, is built where GTK 4 is installed: apt-get install libgtk-4-dev, then run this again
yes||quillane|quillane-gtk, the window, is built where GTK 4 is installed: apt-get install libgtk-4-dev, then run this again
no||quillane|quillane-gtk, the window, is built where GTK 4 is installed: apt-get install libgtk-4-dev, then run this again
EOF
exit "$status"
