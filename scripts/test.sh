#!/bin/bash
# Builds everything and runs every test: natively on Linux (where our profile
# reader is also held against the Windows one), cross-built for 32-bit
# Windows under Wine, then with the sanitizers and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

echo "== Build: Linux, and 32-bit Windows"
cmake --preset linux
cmake --build --preset linux
cmake --preset win32
cmake --build --preset win32

# The Windows reader that ours is held against, run under Wine.
export QUILLANE_PROFILE_PROBE="$PWD/build/win32/tests/probes/profile_probe.exe"
export QUILLANE_WINDOWS_LIST_PROBE="$PWD/build/win32/tests/probes/folder_list_probe.exe"
export QUILLANE_WINE_RUN="$PWD/scripts/wine-run"

echo "== Linux"
ctest --preset linux

echo "== Windows, under Wine on Xvfb"
QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh scripts/wine-tests.sh

echo "== Linux with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

echo "== Fuzzing"
scripts/fuzz.sh "${QUILLANE_FUZZ_SECONDS:-60}"
