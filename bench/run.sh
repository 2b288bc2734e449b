#!/bin/bash
# Runs the benchmarks and prints docs/performance.md, made from this run's
# own results (bench/report.py): the plain lines against /bin/true, the C
# floor, xdg-user-dir and systemd-path; their cost per entry; the window to
# its first whole frame with both renderers; the in-process benchmarks; the
# programs' sizes. Progress goes to standard error.
# Usage: bench/run.sh [WINDOW_ROUNDS [START_ROUNDS [ENTRY_ROUNDS]]] > docs/performance.md
#        (defaults 30, 300 and 100)
set -euo pipefail
cd "$(dirname "$0")/.."
window_rounds=${1:-30}
start_rounds=${2:-300}
entry_rounds=${3:-100}

# What it needs is installed first, on the real machine: installed inside
# the overlays below, a package's files would go with them while dpkg went
# on believing it installed.
scripts/install-deps.sh linux >&2
scripts/install-deps.sh bench >&2

# As root the whole run goes where /usr/share and /etc are throw-away
# overlays, as the mounts themselves show, and where the password database
# gives root the run's own home: root makes folders only in its own home.
if [ "$(id -u)" -eq 0 ] && [ -z "${QUILLANE_BENCH_HOME:-}" ]; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-bench-run-XXXXXX")
    home=$(mktemp -d "${TMPDIR:-/tmp}/quillane-bench-home-XXXXXX")
    status=0
    QUILLANE_BENCH_HOME=$home scripts/private-system-dirs.sh --root-home "$home" "$scratch" bash "$0" "$@" \
        || status=$?
    rm -rf "$home"
    rmdir "$scratch"
    [ "$status" -ne 77 ] || echo "bench/run.sh: as root, and no private mount namespace here: not run" >&2
    exit "$status"
fi

echo "bench/run.sh: building" >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target quillane listing_benchmark listing_floor_static listing_floor_shared >/dev/null
window=""
if cmake --build --preset linux --target quillane-gtk first_frame_timer empty_gtk_window >/dev/null 2>&1; then
    window=1
else
    echo "bench/run.sh: no quillane-gtk or first_frame_timer here: the window is not measured" >&2
fi
# The Debian package's program as it installs it: its program and list from
# the .deb, through /usr/bin's link.
DEB_BUILD_OPTIONS=nocheck scripts/debian-packages.sh build >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-bench-XXXXXX")
# QUILLANE_BENCH_KEEP=1 leaves the run's results there, and says where.
if [ -n "${QUILLANE_BENCH_KEEP:-}" ]; then
    trap 'echo "bench/run.sh: the results are in $work" >&2' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/home" "$work/package" "$work/plain" "$work/window"
export HOME="${QUILLANE_BENCH_HOME:-$work/home}"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_DIRS XDG_DATA_DIRS
deb=$(ls build/debian/quillane_*_amd64.deb | head -n 1)
dpkg-deb -x "$deb" "$work/package"
# Beside the program, the list is a link to /etc/quillane, which an
# unpacked package doesn't have: the list itself stands there instead.
cp --remove-destination "$work/package/etc/quillane/Quillane.ini" "$work/package/usr/lib/quillane/Quillane.ini"
[ "$("$work/package/usr/bin/quillane" | wc -l)" -gt 0 ] || { echo "bench/run.sh: the packaged quillane lists nothing" >&2; exit 1; }

python3 - "$work/meta.json" "$deb" "$window_rounds" "$start_rounds" "$entry_rounds" <<'PY'
import json, os, platform, subprocess, sys
out, deb = sys.argv[1:3]
def first(argv):
    return subprocess.run(argv, capture_output=True, text=True).stdout.splitlines()[0]
cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")), "?")
commit = first(["git", "rev-parse", "--short", "HEAD"])
if subprocess.run(["git", "diff", "--quiet", "HEAD"]).returncode != 0:
    commit += " with changes not committed"
json.dump({
    "commit": commit,
    "machine": f"{cpu}, {os.cpu_count()} CPUs, {os.sysconf('SC_PAGE_SIZE') * os.sysconf('SC_PHYS_PAGES') >> 30} GiB",
    "system": f"Linux {platform.release()}, {first(['ldd', '--version'])}, {first(['c++', '--version'])}",
    "load average at the start": " ".join(open("/proc/loadavg").read().split()[:3]),
    "builds": f"`linux` preset (RelWithDebInfo); Debian package {os.path.basename(deb)}",
    "rounds": f"window {sys.argv[3]}, plain lines' start {sys.argv[4]}, cost per entry {sys.argv[5]}",
}, open(out, "w"), indent=1)
PY

echo "bench/run.sh: the plain lines" >&2
python3 bench/plain_lines.py "$work/plain.json" "$work/plain" build/linux/bin/quillane \
    "$work/package/usr/bin/quillane" build/linux/bench/listing_floor_static build/linux/bench/listing_floor_shared \
    Quillane.ini "$start_rounds" "$entry_rounds"

if [ -n "$window" ]; then
    echo "bench/run.sh: the window" >&2
    mkdir -p "$work/window/gtk"
    cp build/linux/bin/quillane-gtk Quillane.ini "$work/window/gtk/"
    "$work/plain/shipped/quillane" >"$work/window/lines.txt"
    QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh python3 bench/window_startup.py "$work/window.json" \
        build/linux/bench/first_frame_timer "$work/window/gtk/quillane-gtk" build/linux/bench/empty_gtk_window \
        "$work/window/lines.txt" "$window_rounds" 2>/dev/null
fi

echo "bench/run.sh: in process" >&2
build/linux/bench/listing_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null \
    | grep -E '^(Benchmark|BM_.*_median)' >"$work/benchmark.txt"

strip -o "$work/quillane.stripped" build/linux/bin/quillane
strip -o "$work/dialog.stripped" build/linux/bin/modules/quillane-dialog.so
python3 - "$work/sizes.json" "$work/quillane.stripped" "$work/dialog.stripped" "$work/package/usr/lib/quillane/quillane" \
    build/win32-release/bin/Quillane.exe <<'PY'
import json, os, sys
names = ["`quillane` (`linux` preset, x86-64)",
         "`modules/quillane-dialog.so` (the terminal dialog, ncurses shared)",
         "`quillane` (Debian package)", "`Quillane.exe` (Windows, i686, static, win32 threads)"]
json.dump({name: os.path.getsize(path) for name, path in zip(names, sys.argv[2:]) if os.path.isfile(path)},
          open(sys.argv[1], "w"))
PY

python3 bench/report.py "$work"
