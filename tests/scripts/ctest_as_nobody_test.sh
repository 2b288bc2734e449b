#!/bin/bash
# scripts/ctest-as-nobody.sh runs a tree's tests as nobody where the tree is
# below a folder that nobody can't enter, as root's clone in /root (0700) is:
# the tests run as nobody and reach the tree at its own path, nothing else
# of that folder is shown to them, and the folder is as it was afterwards.
# The tree is a hand-written CTest file with two tests that say so.
# Usage: ctest_as_nobody_test.sh SOURCE
set -euo pipefail
script=$1/scripts/ctest-as-nobody.sh
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skipped: the tests are run as nobody from root, in a private mount namespace, which needs root"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-ctest-as-nobody-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
home=$work/root project=$work/root/clone
mkdir -m 0700 "$home"
mkdir -p "$project/build"
echo "the tree's own file" >"$project/fixture"
echo "not for nobody" >"$home/other"
chmod 0644 "$home/other"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$project" >"$project/build/CMakeCache.txt"
cat >"$project/build/CTestTestfile.cmake" <<TESTS
add_test(ReadsTheTreeAsNobody "/bin/sh" "-c" "test \\"\\\$(id -u)\\" = 65534 && grep -q 'own file' $project/fixture")
add_test(SeesNothingElseOfTheFolder "/bin/sh" "-c" "! test -e $home/other")
TESTS
status=0
said=$("$script" "$project/build" --output-on-failure 2>&1) || { echo "FAIL: the run failed:"; echo "$said"; status=1; }
[[ $said == *"100% tests passed, 0 tests failed out of 2"* ]] ||
    { echo "FAIL: not both tests passed:"; echo "$said"; status=1; }
mode=$(stat -c %a "$home")
[ "$mode" = 700 ] || { echo "FAIL: the folder's mode is $mode afterwards"; status=1; }
listed=$(cd "$home" && echo *)
[ "$listed" = "clone other" ] || { echo "FAIL: the folder holds \"$listed\" afterwards"; status=1; }
exit "$status"
