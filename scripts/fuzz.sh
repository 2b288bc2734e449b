#!/bin/bash
# Runs each fuzz target of the sanitize build for a while (default 60 s),
# starting from the seed corpus in fuzz/corpus; new inputs go to a temporary
# corpus, so the repository's stays as it is. A crash fails the run, and
# libFuzzer leaves the input that caused it in the current directory.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in profile_section:profile folder_list:listing; do
    fuzzer=build/sanitize/fuzz/${target%%:*}_fuzzer
    seeds=fuzz/corpus/${target##*:}
    mkdir -p "$work/${target##*:}"
    echo "== $(basename "$fuzzer"), $seconds s"
    status=0
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$work/${target##*:}" "$seeds" >"$work/log" 2>&1 \
        || status=$?
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==|SUMMARY|broken)' "$work/log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$work/log"
        echo "$(basename "$fuzzer") failed"
        exit 1
    fi
done
