#!/bin/bash
# scripts/fuzz.sh with stand-in fuzzers: a finding fails the run whatever
# status it ends with (libFuzzer's default for one is 77, the status that
# also means "skipped" elsewhere) and its input is where the log says; a
# clean run passes.
# Usage: fuzz_findings_test.sh SOURCE
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-fuzz-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# A stand-in that runs clean, and one that finds something and ends with
# the given status, writing its input where -artifact_prefix says.
clean='#!/bin/sh
echo "stat::number_of_executed_units: 1"'
finding='#!/bin/sh
prefix=
for arg; do case "$arg" in -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;; esac; done
echo "==4242==ERROR: AddressSanitizer: heap-buffer-overflow"
printf "boom" >"${prefix}crash-stub"
echo "Test unit written to ${prefix}crash-stub"
exit '

for code in 77 99 1; do
    fuzzers=$work/$code/fuzz
    mkdir -p "$fuzzers"
    printf '%s\n' "$clean" >"$fuzzers/profile_section_fuzzer"
    printf '%s%s\n' "$finding" "$code" >"$fuzzers/folder_list_fuzzer"
    chmod +x "$fuzzers"/*
    result=0
    QUILLANE_FUZZ_BUILD=$fuzzers "$source/scripts/fuzz.sh" 1 >"$work/log" 2>&1 || result=$?
    if grep -q "folder_list_fuzzer skipped: .*namespace" "$work/log"; then
        echo "skipped at $code: no private mount namespace here for the listing fuzzer"
        exit 77
    fi
    [ "$result" -ne 0 ] || { cat "$work/log"; fail "a finding that ends with $code passed"; }
    [ -f "$work/$code/fuzz-findings/folder_list_fuzzer-crash-stub" ] || fail "the input of the finding at $code is gone"
    grep -q "folder_list_fuzzer failed" "$work/log" || fail "the log doesn't name the failed fuzzer at $code"
done

fuzzers=$work/clean/fuzz
mkdir -p "$fuzzers"
for name in profile_section_fuzzer folder_list_fuzzer; do printf '%s\n' "$clean" >"$fuzzers/$name"; done
chmod +x "$fuzzers"/*
QUILLANE_FUZZ_BUILD=$fuzzers "$source/scripts/fuzz.sh" 1 >"$work/log" 2>&1 || { cat "$work/log"; fail "a clean run failed"; }
exit "$status"
