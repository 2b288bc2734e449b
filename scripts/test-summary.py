#!/usr/bin/python3
"""The test command's closing lines, from the results its suites left.

RESULTS holds a JUnit file per CTest run (NAME.xml, from --output-junit,
in it or a folder below),
fuzz.log (scripts/fuzz.sh's output), "checks" with a line "passed NAME" or
"failed NAME" for each other check, "finished" once the run got to its end,
"status" with its exit status and, where the run judged its leftovers and
found some, a line in "leftovers". Prints what was skipped and why, what
failed (a run that failed but names nothing that did is a failure of its
own), and then one line: N passed, N failed, N skipped.

Usage: test-summary.py RESULTS
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    """The reason a test gave for its skip: GoogleTest's message after
    "Skipped", or a script's "skipped: ..." line, or its last line."""
    lines = [line.strip() for line in output.splitlines()]
    for number, line in enumerate(lines):
        if line.endswith(": Skipped") and number + 1 < len(lines) and lines[number + 1]:
            return lines[number + 1]
    for line in lines:
        match = re.search(r"\bskipped: (.+)", line)
        if match:
            return match.group(1)
    said = [line for line in lines if line]
    return said[-1] if said else "no reason given"


def main():
    results = sys.argv[1]
    passed, failed, skipped = 0, [], []
    files = sorted(os.path.join(folder, name) for folder, _, names in os.walk(results) for name in names)
    for path in files:
        name = os.path.basename(path)
        if not name.endswith(".xml"):
            continue
        suite = name[:-4]
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            failed.append(f"{suite}: its results can't be read ({error})")
            continue
        for case in root.iter("testcase"):
            test = f"{suite}: {case.get('name')}"
            output = case.findtext("system-out") or ""
            if case.get("status") == "run":
                passed += 1
            elif case.get("status") == "notrun" and case.find("skipped") is not None:
                skipped.append(f"{test}: {skip_reason(output)}")
            else:
                failed.append(test)
    fuzz_log = os.path.join(results, "fuzz.log")
    if os.path.exists(fuzz_log):
        with open(fuzz_log, encoding="utf-8", errors="replace") as log:
            for line in log:
                match = re.match(r"(\w+_fuzzer) skipped: (.+)", line)
                if match:
                    skipped.append(f"fuzzing: {match.group(1)}: {match.group(2).strip()}")
                    continue
                match = re.match(r"(\w+_fuzzer) failed", line)
                if match:
                    failed.append(f"fuzzing: {match.group(1)}")
                    passed -= 1
                    continue
                if re.match(r"== \w+_fuzzer, ", line):
                    passed += 1
    checks = os.path.join(results, "checks")
    if os.path.exists(checks):
        with open(checks, encoding="utf-8", errors="replace") as file:
            for line in file:
                result, _, check = line.strip().partition(" ")
                if result == "passed":
                    passed += 1
                elif result:
                    failed.append(check)
    try:
        with open(os.path.join(results, "status"), encoding="utf-8") as file:
            status = file.read().strip()
    except OSError:
        status = "unknown"
    if not os.path.exists(os.path.join(results, "finished")):
        failed.append(f"the run stopped before its end (exit status {status}): what came after didn't run")
    leftovers = os.path.join(results, "leftovers")
    if os.path.exists(leftovers):
        with open(leftovers, encoding="utf-8", errors="replace") as file:
            failed.extend(line.strip() for line in file if line.strip())
    if not failed and status != "0":
        failed.append(f"the run failed (exit status {status}) in a step that names no test: see its log above")

    if skipped:
        print(f"Skipped ({len(skipped)}):")
        for line in skipped:
            print(f"  {line}")
    if failed:
        print(f"Failed ({len(failed)}):")
        for line in failed:
            print(f"  {line}")
    print(f"{passed} passed, {len(failed)} failed, {len(skipped)} skipped")


if __name__ == "__main__":
    main()
