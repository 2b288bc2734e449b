#!/bin/bash
# scripts/test-summary.py's closing lines name every failure: the failed
# test of a suite's results (made here by CTest itself, from a hand-written
# CTest file of one test that passes, one that fails and one that skips),
# a failed check, a run that stopped early, and a run that failed in a step
# that named nothing, which must not end as "0 failed".
# Usage: test_summary_test.sh SOURCE
set -euo pipefail
summary=$1/scripts/test-summary.py
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-test-summary-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/suite"
cat >"$work/suite/CTestTestfile.cmake" <<'TESTS'
add_test(Passes "/bin/true")
add_test(Fails "/bin/false")
add_test(Skips "/bin/sh" "-c" "echo 'skipped: no display here'; exit 77")
set_tests_properties(Skips PROPERTIES SKIP_RETURN_CODE 77)
TESTS
mkdir "$work/junit"
ctest --test-dir "$work/suite" --output-junit "$work/junit/linux.xml" >/dev/null 2>&1 || true
status=0
# Each case: a results folder, made by its lines of "file: text" (a file
# named .xml is the suite's results above), and the lines the summary must
# print.
check() { # name files expected-lines
    local name=$1 files=$2 expected=$3 results=$work/$1 said line
    mkdir "$results"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        if [ "${line%%:*}" = linux.xml ]; then cp "$work/junit/linux.xml" "$results/"
        else printf '%s\n' "${line#*: }" >>"$results/${line%%:*}"; fi
    done <<<"$files"
    said=$("$summary" "$results" 2>&1) || { echo "FAIL: $name: the summary itself failed: $said"; status=1; return; }
    while IFS= read -r line; do
        [ -z "$line" ] || grep -qxF -- "$line" <<<"$said" ||
            { echo "FAIL: $name: no line \"$line\" in:"; echo "$said"; status=1; }
    done <<<"$expected"
}
check a-suites-results "
linux.xml
checks: passed the zip
finished: yes
status: 1" "
  linux: Fails
  linux: Skips: no display here
2 passed, 1 failed, 1 skipped"
check a-failed-check "
checks: passed the zip
checks: failed the Debian packages
finished: yes
status: 1" "
  the Debian packages
1 passed, 1 failed, 0 skipped"
check stopped-early "
checks: passed the zip
status: 2" "
  the run stopped before its end (exit status 2): what came after didn't run
1 passed, 1 failed, 0 skipped"
check failed-naming-nothing "
checks: passed the zip
finished: yes
status: 1" "
  the run failed (exit status 1) in a step that names no test: see its log above
1 passed, 1 failed, 0 skipped"
check passed "
checks: passed the zip
finished: yes
status: 0" "
1 passed, 0 failed, 0 skipped"
exit "$status"
