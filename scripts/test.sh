#!/bin/bash
# Builds everything and runs every test: natively on Linux, then cross-built
# for 32-bit Windows and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

echo "== Linux"
cmake --preset linux
cmake --build --preset linux
ctest --preset linux

echo "== Windows, under Wine"
cmake --preset win32
cmake --build --preset win32
. scripts/wine-env.sh
# One wineserver for the whole run instead of one per test program (it may
# be running already from an earlier run in this tree).
wineserver -p || true
trap 'wineserver -k || true' EXIT
wineboot -i >/dev/null 2>&1
ctest --preset win32
