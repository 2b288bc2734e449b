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

echo "== Windows, under Wine on Xvfb"
cmake --preset win32
cmake --build --preset win32
QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh scripts/wine-tests.sh
