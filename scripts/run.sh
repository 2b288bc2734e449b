#!/bin/bash
# Builds quillane for Linux and runs it on the shipped Quillane.ini. As root
# the machine-wide folders on the list would be created for real, so the
# program then runs where /usr/share and /etc are throw-away overlays.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh linux >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target quillane >/dev/null
if [ "$(id -u)" -ne 0 ]; then
    exec build/linux/bin/quillane
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-run-XXXXXX")
trap 'rmdir "$scratch"' EXIT
status=0
scripts/private-system-dirs.sh "$scratch" build/linux/bin/quillane || status=$?
if [ "$status" -eq 77 ]; then
    echo "run.sh: as root, and without a private mount namespace (the line above says why); not run," \
         "so as not to create /usr/share/templates and the like for real. Run it as an ordinary user" \
         "(build/linux/bin/quillane)." >&2
fi
exit "$status"
