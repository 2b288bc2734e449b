"""The desktop window's start-up, as whole processes on an X display of
their own (no window manager, so that nothing but the program stands
between exec and its window): quillane-gtk on the shipped list, an empty
GTK 4 window (the toolkit's floor) and zenity --list with the same rows,
each timed by map_timer from just before exec to its window's MapNotify,
with its peak memory. Three warm-ups each, then ROUNDS rounds of the three
in turn; each round's ratios pair quillane-gtk with the others, and the
median of those is the figure. Prints Markdown.
Usage: window_startup.py MAP_TIMER QUILLANE_GTK EMPTY_WINDOW PLAIN_LINES_FILE [ROUNDS]"""

import os
import statistics
import subprocess
import sys

timer, gtk, empty, lines_file = sys.argv[1:5]
rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 30
rows = []
for line in open(lines_file, encoding="utf-8", errors="replace").read().splitlines():
    name, _, path = line.partition("\t")
    rows += [name, path]

commands = {
    "quillane-gtk (shipped list)": [gtk],
    "empty GTK 4 window": [empty],
    "zenity --list (the same rows)": ["zenity", "--list", "--title=Quillane Viewer", "--column=Name",
                                      "--column=Path", *rows],
}
env = dict(os.environ, GSK_RENDERER=os.environ.get("GSK_RENDERER", "cairo"), NO_AT_BRIDGE="1")


def once(argv):
    out = subprocess.run([timer, *argv], capture_output=True, text=True, env=env, check=True).stdout.split()
    return float(out[0]), int(out[1])


for argv in commands.values():
    for _ in range(3):
        once(argv)
times = {name: [] for name in commands}
memory = {name: [] for name in commands}
for _ in range(rounds):
    for name, argv in commands.items():
        seconds, kib = once(argv)
        times[name].append(seconds)
        memory[name].append(kib)

ours = "quillane-gtk (shipped list)"
print(f"| Program | Median, exec to window mapped | quillane-gtk / program (median of {rounds} pairs) | Peak RSS |")
print("|---|---|---|---|")
for name in commands:
    ratio = statistics.median(q / t for q, t in zip(times[ours], times[name]))
    print(f"| `{name}` | {statistics.median(times[name]) * 1000:.1f} ms | {ratio:.2f} | "
          f"{statistics.median(memory[name]) / 1024:.1f} MiB |")
