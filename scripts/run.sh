#!/bin/bash
# Builds quillane for Linux and runs it on the shipped Quillane.ini.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh linux >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target quillane >/dev/null
exec build/linux/bin/quillane
