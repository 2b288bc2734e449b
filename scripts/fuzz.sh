#!/bin/bash
# Runs the fuzz targets of the sanitize build, starting from the seed corpora
# in fuzz/corpus.
#
#   scripts/fuzz.sh [SECONDS]
#       The short run of the test command: each target for SECONDS (default
#       60), one process; new inputs go to a scratch corpus, the seeds stay.
#   scripts/fuzz.sh --campaign WORKERS MINUTES
#       Each target for MINUTES with WORKERS processes side by side (libFuzzer's
#       fork mode). Afterwards the seeds and every input found are merged
#       (-merge=1) into a minimal corpus that keeps all the coverage, which
#       replaces fuzz/corpus/<target>; the figures are printed for docs/.
#
# A finding fails the run, and libFuzzer leaves the input that caused it in
# build/sanitize/fuzz-findings (the log names the file). The fuzzers' own
# folders go under a scratch TMPDIR that ends with the run. As root, the
# listing fuzzer runs where the machine-wide folders it reaches can't be
# changed for real; where no such place can be had, it is skipped, as is
# decided before it starts: whatever a fuzzer itself exits with but 0 is a
# failure. QUILLANE_FUZZ_BUILD names another folder of fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=short seconds=60 workers=1 minutes=0
case "${1:-}" in
--campaign)
    [ $# -eq 3 ] || { echo "usage: $0 --campaign WORKERS MINUTES" >&2; exit 2; }
    mode=campaign workers=$2 minutes=$3
    [[ $workers =~ ^[1-9][0-9]*$ && $minutes =~ ^[1-9][0-9]*$ ]] \
        || { echo "$0: WORKERS and MINUTES are whole numbers from 1" >&2; exit 2; } ;;
"") ;;
*) seconds=$1
    [[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "$0: SECONDS is a whole number from 1" >&2; exit 2; } ;;
esac

fuzzers=${QUILLANE_FUZZ_BUILD:-$root/build/sanitize/fuzz}
findings=$(dirname "$fuzzers")/fuzz-findings
mkdir -p "$findings"
# libFuzzer's own exit status for a finding, apart from any other.
finding_status=99
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"

status=0
for target in profile_section:profile folder_list:listing; do
    name=${target%%:*}_fuzzer
    corpus=${target##*:}
    fuzzer=$fuzzers/$name
    seeds=$root/fuzz/corpus/$corpus
    found=$work/found-$corpus
    mkdir -p "$found"
    run=(env TMPDIR="$work/tmp" "$fuzzer")
    if [ "$name" = folder_list_fuzzer ]; then
        mkdir -p "$work/system-dirs-$corpus"
        if ! reason=$("$root/scripts/private-system-dirs.sh" "$work/system-dirs-$corpus" true 2>&1); then
            echo "$name skipped: $reason"
            continue
        fi
        run=("$root/scripts/private-system-dirs.sh" "$work/system-dirs-$corpus" "${run[@]}")
    fi
    if [ "$mode" = short ]; then
        echo "== $name, $seconds s"
        options=(-max_total_time="$seconds" -print_final_stats=1)
    else
        echo "== $name, $workers workers, $minutes min"
        options=(-fork="$workers" -max_total_time=$((minutes * 60)) -print_final_stats=1)
    fi
    options+=(-error_exitcode="$finding_status" -artifact_prefix="$findings/$name-")
    code=0
    "${run[@]}" "${options[@]}" "$found" "$seeds" >"$work/log" 2>&1 || code=$?
    if [ "$mode" = short ]; then
        grep -E '^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==|SUMMARY|broken)' "$work/log" || true
    else
        # Fork mode reports "#<executions>: cov: <edges> ft: <features> corp: <inputs> ...".
        grep -E '^#[0-9]+:' "$work/log" | tail -n 1 || true
        grep -E '^(==[0-9]+==|SUMMARY|broken|INFO: exiting)' "$work/log" || true
    fi
    if [ "$code" -ne 0 ]; then
        tail -n 40 "$work/log"
        echo "$name failed (exit status $code); the input is where the log says, in $findings"
        status=1
        continue
    fi
    if [ "$mode" = campaign ]; then
        minimal=$work/minimal-$corpus
        mkdir -p "$minimal"
        "${run[@]}" -merge=1 "$minimal" "$seeds" "$found" >"$work/merge.log" 2>&1
        grep -E 'MERGE-OUTER: [0-9]+ new files' "$work/merge.log" || true
        rm -rf "$seeds"
        mkdir -p "$seeds"
        cp "$minimal"/* "$seeds"/
        echo "seed corpus fuzz/corpus/$corpus: $(ls "$seeds" | wc -l) inputs"
    fi
done
exit "$status"
