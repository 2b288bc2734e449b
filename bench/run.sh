#!/bin/bash
# Runs the benchmarks and prints the figures for docs/performance.md, as
# Markdown: the in-process benchmarks, system calls per entry, quillane
# against systemd-path and xdg-user-dir as whole processes, peak memory and
# the programs' sizes. Usage: bench/run.sh [runs]   (default 30 per command)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}

# What it needs is installed first, on the real machine: installed inside
# the overlays below, a package's files would go with them while dpkg went
# on believing it installed.
scripts/install-deps.sh linux >&2
scripts/install-deps.sh bench >&2

# The shipped list names the machine-wide folders, which root would create
# for real: as root the whole run goes where /usr/share and /etc are
# throw-away overlays, as the mounts themselves show.
if [ "$(id -u)" -eq 0 ] && ! scripts/private-system-dirs.sh --check; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillane-bench-run-XXXXXX")
    status=0
    scripts/private-system-dirs.sh "$scratch" bash "$0" "$@" || status=$?
    rmdir "$scratch"
    [ "$status" -ne 77 ] || echo "bench/run.sh: as root, and no private mount namespace here: not run" >&2
    exit "$status"
fi

for tool in strace systemd-path xdg-user-dir /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh needs $tool" >&2; exit 1; }
done
cmake --preset linux >/dev/null
cmake --build --preset linux --target quillane listing_benchmark >/dev/null
if [ -f build/linux/bin/quillane-gtk ] || cmake --build --preset linux --target quillane-gtk >/dev/null 2>&1; then
    cmake --build --preset linux --target quillane-gtk map_timer empty_gtk_window >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/shipped"
cp build/linux/bin/quillane Quillane.ini "$work/shipped/"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

echo "## In process (Google Benchmark, median of 5)"
echo
echo '```'
build/linux/bench/listing_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null \
    | grep -E '^(Benchmark|BM_.*_median)'
echo '```'
echo

# The same folders as the in-process benchmark: desktop, documents, programs
# and startup in turn, all existing after the first run.
listing() { # entries -> a folder with quillane and such a Quillane.ini
    local folder="$work/list$1"
    mkdir -p "$folder"
    cp build/linux/bin/quillane "$folder/"
    python3 - "$1" >"$folder/Quillane.ini" <<'PY'
import sys
folders = ["0", "5", "2", "7"]
print("[Quillane]")
for i in range(int(sys.argv[1])):
    print("a=" + folders[i % 4])
PY
    "$folder/quillane" >/dev/null
    echo "$folder"
}
calls() { # folder -> total system calls of one run in pipe mode
    strace -f -c -o "$work/strace.txt" "$1/quillane" >/dev/null
    awk '/ total$/ { print $(NF-2) }' "$work/strace.txt"
}

echo "## System calls (strace -c -f, pipe mode)"
echo
echo "| Entries | Calls in all | Calls per entry beyond an empty section |"
echo "|---|---|---|"
base=$(calls "$(listing 0)")
echo "| 0 | $base | |"
for n in 10 100 1000 8000; do
    total=$(calls "$(listing "$n")")
    echo "| $n | $total | $(python3 -c "print(f'{($total - $base) / $n:.3f}')") |"
done
"$work/shipped/quillane" >/dev/null
echo "| shipped Quillane.ini (56) | $(calls "$work/shipped") | |"
echo

echo "## Whole processes (median of $runs runs after 3 warm-ups, interleaved)"
echo
python3 - "$runs" "$work/shipped/quillane" <<'PY'
import statistics, sys
sys.path.insert(0, "bench")
from interleaved import interleaved_times
runs, quillane = int(sys.argv[1]), sys.argv[2]
commands = {
    "quillane (shipped list, pipe mode)": [quillane],
    "systemd-path": ["systemd-path"],
    "xdg-user-dir DESKTOP": ["xdg-user-dir", "DESKTOP"],
}
times = interleaved_times(commands, runs)
median = {name: statistics.median(t) for name, t in times.items()}
q = median["quillane (shipped list, pipe mode)"]
print("| Command | Median | quillane / command |")
print("|---|---|---|")
for name in commands:
    print(f"| `{name}` | {median[name] * 1000:.2f} ms | {q / median[name]:.2f} |")
PY
echo
# The start-up floor: each build of quillane against /bin/true, paired in
# each round, as the package installs it (its program and list from the
# .deb, through /usr/bin's link) and as the linux preset builds it.
cmake --preset debian >/dev/null
cmake --build --preset debian >/dev/null
(cd build/debian && cpack >/dev/null 2>&1)
mkdir -p "$work/package"
dpkg-deb -x build/debian/quillane_1.05-1_amd64.deb "$work/package"
# Beside the program, the list is a link to /etc/quillane, which an
# unpacked package doesn't have: the list itself stands there instead.
cp --remove-destination "$work/package/etc/quillane/Quillane.ini" "$work/package/usr/lib/quillane/Quillane.ini"
[ "$("$work/package/usr/bin/quillane" | wc -l)" -gt 0 ] || { echo "bench/run.sh: the packaged quillane lists nothing" >&2; exit 1; }
echo "## Start-up against /bin/true (shipped list, pipe mode, median of 200 pairwise ratios)"
echo
python3 - "$work/shipped/quillane" "$work/package/usr/bin/quillane" <<'PY'
import statistics, sys
sys.path.insert(0, "bench")
from interleaved import interleaved_times
commands = {
    "/bin/true": ["/bin/true"],
    "quillane, linux preset (libstdc++ linked in)": [sys.argv[1]],
    "quillane, Debian package (hardened, libstdc++ linked in, ncurses only with the dialog)": [sys.argv[2]],
}
times = interleaved_times(commands, 200)
floor = times["/bin/true"]
print("| Command | Median | / `/bin/true` |")
print("|---|---|---|")
for name in commands:
    ratio = statistics.median(t / f for t, f in zip(times[name], floor))
    print(f"| {name} | {statistics.median(times[name]) * 1000:.2f} ms | {ratio:.2f} |")
PY
echo

echo "## Peak memory (/usr/bin/time -v, maximum resident set size)"
echo
echo "| Command | Peak RSS |"
echo "|---|---|"
for command in "$work/shipped/quillane" "systemd-path" "xdg-user-dir DESKTOP"; do
    rss=$(/usr/bin/time -v $command 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')
    echo "| \`${command##*/}\` | $rss KB |"
done
echo

if [ -x build/linux/bench/map_timer ]; then
    echo "## The desktop window's start-up (exec to MapNotify, Xvfb without a window manager)"
    echo
    cp build/linux/bin/quillane-gtk "$work/shipped/"
    "$work/shipped/quillane" >"$work/shipped-lines.txt"
    QUILLANE_NEW_XVFB=1 scripts/with-xvfb.sh /usr/bin/python3 bench/window_startup.py build/linux/bench/map_timer \
        "$work/shipped/quillane-gtk" build/linux/bench/empty_gtk_window "$work/shipped-lines.txt" "$runs"
    echo
fi

echo "## Sizes (stripped)"
echo
strip -o "$work/quillane.stripped" build/linux/bin/quillane
echo "| Program | Bytes |"
echo "|---|---|"
echo "| \`quillane\` (Linux, x86-64, libstdc++ linked in) | $(stat -c %s "$work/quillane.stripped") |"
strip -o "$work/dialog.stripped" build/linux/bin/modules/quillane-dialog.so
echo "| \`modules/quillane-dialog.so\` (the terminal dialog, ncurses shared) | $(stat -c %s "$work/dialog.stripped") |"
if [ -f build/win32-release/bin/Quillane.exe ]; then
    echo "| \`Quillane.exe\` (Windows, i686, static, win32 threads) | $(stat -c %s build/win32-release/bin/Quillane.exe) |"
fi
