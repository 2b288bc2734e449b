#!/bin/bash
# Builds everything and runs every test: natively on Linux (where our profile
# reader is also held against the Windows one), cross-built for 32-bit
# Windows under Wine in a 32-bit and a 64-bit prefix, the release files and
# their reproducibility (the Debian packages with Debian's own tools), then
# with the sanitizers and a short run of each fuzzer. Leaves the release
# files in the build trees:
#   build/debian/quillane_1.05-1_amd64.deb and quillane-gtk_1.05-1_amd64.deb
#   (with their -dbgsym, .buildinfo and .changes),
#   build/win32-release/Quillane-1.05-win32.zip
# and SHA256SUMS beside each.
#
# Each build tree's chain, configure, build and test, is its workflow preset
# (CMakePresets.json), and the order and preparation of the tests within a
# tree are CTest's (fixtures, labels: tests/CMakeLists.txt); this script
# keeps what only it can do: what is installed, the /tmp of the run, the
# order of the trees, the run as nobody, the Debian 13 root and the closing
# line.
#
# The run has a /tmp of its own and fails if anything is left in it
# (scripts/with-private-tmp.sh). A suite that fails doesn't stop the ones
# after it; a build that fails does. The run ends with what was skipped and
# why, what failed, and one line: N passed, N failed, N skipped
# (scripts/test-summary.py, from the suites' results in build/test-results).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each suite's results, for the closing line.
results=$PWD/build/test-results
export QUILLANE_TEST_RESULTS=$results

# Every release file's date: the last commit's. Root in a clone another user
# owns would be refused by git for the clone's "dubious ownership"; root
# runs this tree's scripts and builds already, so git is told to trust this
# clone alone.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -c safe.directory="$PWD" log -1 --format=%ct 2>/dev/null) || true
    if [ -n "$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi
fi

if [ -z "${QUILLANE_RUN_TMP:-}" ]; then
    scripts/install-deps.sh all
    rm -rf "$results"
    mkdir -p "$results"
    # The run, with a /tmp of its own that must be empty when it ends: what
    # tmux, Wine's server or X left there would be the run's, never another
    # program's (scripts/with-private-tmp.sh).
    status=0
    scripts/with-private-tmp.sh bash "$0" "$@" || status=$?
    if [ "$status" -ne 0 ] && [ "$(cat "$results/status" 2>/dev/null)" = 0 ]; then
        echo "what the run left in /tmp (listed above)" >>"$results/leftovers"
    fi
    # Root in a clone another user owns hands the build trees back, so that
    # the owner can build and test in them again (links are changed, never
    # followed).
    owner=$(stat -c %u .)
    if [ "$(id -u)" -eq 0 ] && [ "$owner" -ne 0 ]; then
        chown -R -P --from=0 "$owner:$(stat -c %g .)" build
        echo "build/ given back to its owner, $(id -un "$owner" 2>/dev/null || echo "user $owner")"
    fi
    scripts/test-summary.py "$results"
    exit "$status"
fi

# The machine-wide folders quillane creates as root, which every test keeps
# in a private mount namespace.
system_dirs() {
    for dir in /usr/share/templates /usr/share/applications /etc/xdg/autostart; do
        [ ! -e "$dir" ] || echo "$dir"
    done
}
system_before=$(system_dirs)
# Every scratch folder of the run goes in one of its own, which ends with it.
run_tmp=$(mktemp -d /tmp/quillane-run-XXXXXX)
# Open to the unprivileged user that tests run programs as, as /tmp is.
chmod 0755 "$run_tmp"
end_run() {
    # Wine's server for the probes, which the Linux tests start.
    (. scripts/wine-env.sh && quillane_wine_end)
    rm -rf "$run_tmp"
}
trap 'status=$?; end_run; echo "$status" >"$results/status"' EXIT
export TMPDIR=$run_tmp

# A suite that fails is counted, and the run goes on to the next one.
failed=0
# A suite's failed tests are named in its results; a suite that ended
# before it wrote them is named itself.
results_of() { # name results-file
    [ -s "$2" ] || { echo "failed $1: it ended before it wrote its results" >>"$results/checks"; failed=1; }
}
# A build tree's workflow preset, whose test step writes its results to
# build/test-results/RESULTS.xml, run by COMMAND where one is given (a
# display for it). A build that fails stops the run (building again, as the
# failed workflow would have, tells a failed build from failed tests).
workflow() { # preset build-preset results [command...]
    local preset=$1 build=$2 name=$3 status=0
    shift 3
    "$@" cmake --workflow --preset "$preset" || status=$?
    if [ "$status" -ne 0 ] && ! cmake --build --preset "$build" >/dev/null 2>&1; then
        echo "FAIL: the $build build tree can't be configured or built (above): the run ends here"
        exit 1
    fi
    [ "$status" -eq 0 ] || failed=1
    results_of "$name" "$results/$name.xml"
}
# A check that isn't a CTest suite, counted as one test.
check() { # name command...
    local name=$1
    shift
    if "$@"; then
        echo "passed $name" >>"$results/checks"
    else
        echo "failed $name" >>"$results/checks"
        failed=1
    fi
}

echo "== The Windows release files: built, and their checks"
workflow win32-release win32-release win32-release
check "the zip and its SHA256SUMS" sh -c 'cd build/win32-release && cpack >/dev/null && sha256sum -c SHA256SUMS'
check "the Windows files built twice, the same bytes" scripts/reproducible-release.sh

echo "== Windows with its tests, under Wine on Xvfb, in a 32-bit and a 64-bit prefix"
# The program tests hold the released exe, not the test tree's own.
export QUILLANE_EXE_UNDER_TEST=$PWD/build/win32-release/bin/Quillane.exe
workflow win32 win32 wine-win32 env QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh
workflow win64 win32 wine-win64 env QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh

# The Windows side that the Linux tests compare with, run under Wine (its
# prefix made first: the fixture Wine.ThePrefixIsReady).
export QUILLANE_PROFILE_PROBE="$PWD/build/win32/tests/probes/profile_probe.exe"
export QUILLANE_WINDOWS_LIST_PROBE="$PWD/build/win32/tests/probes/folder_list_probe.exe"
export QUILLANE_WINDOWS_LANGUAGE_PROBE="$PWD/build/win32/tests/probes/language_probe.exe"
export QUILLANE_WINE_RUN="$PWD/scripts/wine-run"

echo "== Linux"
workflow linux linux linux
if [ "$(id -u)" -eq 0 ]; then
    echo "== Linux, as an ordinary user with no home (nobody, HOME=/nonexistent)"
    # Its results are written as nobody, in a folder of nobody's that is
    # root's again afterwards.
    install -d -o nobody -m 0755 "$results/as-nobody"
    scripts/ctest-as-nobody.sh build/linux -j4 --output-on-failure \
        --output-junit "$results/as-nobody/linux-as-nobody.xml" || failed=1
    chown -R 0 "$results/as-nobody"
    results_of linux-as-nobody "$results/as-nobody/linux-as-nobody.xml"
fi

echo "== Linux on Debian 13, built and tested in a Debian 13 root (scripts/debian-root.sh)"
if [ "$(id -u)" -eq 0 ]; then
    check "the Linux tests in a Debian 13 root" scripts/debian-root.sh trixie cross cmake --workflow --preset linux
else
    echo "skipped: making a Debian 13 root needs root"
fi

echo "== Windows on Debian 13: its MinGW-w64 and its Wine 10, in the same root"
# Both Windows trees built as on this machine above, the release checked,
# the tests run under Wine on an Xvfb display of the root's own, in both
# kinds of prefix; Wine's TMPDIR there: scripts/wine-env.sh.
if [ "$(id -u)" -eq 0 ]; then
    check "the Windows tests in a Debian 13 root" scripts/debian-root.sh trixie cross sh -c \
        'cmake --workflow --preset win32-release &&
         export QUILLANE_EXE_UNDER_TEST="$PWD/build/win32-release/bin/Quillane.exe" QUILLANE_NEW_XVFB=1 &&
         scripts/with-xvfb.sh cmake --workflow --preset win32 && scripts/with-xvfb.sh cmake --workflow --preset win64'
else
    echo "skipped: making a Debian 13 root needs root"
fi

# --- The Debian packages, with Debian's tools (scripts/debian-packages.sh) ---
# sbuild in a clean chroot that mmdebstrap makes (its tests as dh_auto_test
# runs them) with autopkgtest in a clean testbed, the packages' own checks
# and lintian, piuparts in a clean chroot, reprotest. An ordinary user
# without subordinate IDs builds with dpkg-buildpackage on this machine.
if [ "$(id -u)" -eq 0 ]; then
    check "the Debian packages: built, checked, piuparts, autopkgtest, reprotest" \
        scripts/debian-packages.sh build check piuparts autopkgtest reprotest
else
    check "the Debian packages: built and checked" scripts/debian-packages.sh build check
    echo "skipped: piuparts, autopkgtest and reprotest, which need root (piuparts, reprotest's build user) or, for autopkgtest, root's part of the build: run as root"
fi
check "the Debian packages and their SHA256SUMS" sh -c 'cd build/debian && sha256sum -c SHA256SUMS'
# --- end of the Debian packages ---

echo "== Linux with AddressSanitizer and UndefinedBehaviorSanitizer"
workflow sanitize sanitize sanitize

echo "== Fuzzing"
scripts/fuzz.sh "${QUILLANE_FUZZ_SECONDS:-60}" | tee "$results/fuzz.log" || failed=1

echo "== What the run left in the machine-wide folders"
left=$(comm -13 <(echo "$system_before" | sort) <(system_dirs | sort))
if [ -n "$left" ]; then
    echo "FAIL: the run left these behind:"
    echo "$left"
    echo "what the run left in the machine-wide folders: $(echo $left)" >"$results/leftovers"
    touch "$results/finished"
    exit 1
fi
echo "nothing"
touch "$results/finished"
exit "$failed"
