"""The desktop window's start-up, for bench/run.sh: quillane-gtk on the
shipped list, an empty GTK 4 window (the toolkit's floor) and zenity --list
with the same rows, each with the renderer GTK picks by itself and with
cairo, on an X display of their own without a window manager. Each start
goes through first_frame_timer, from just before exec to the moment its
window is drawn whole at its final size, with its peak memory by then and
the repaints after it. Three warm-ups each, then ROUNDS rounds of the six in
an order shuffled afresh each round. Writes JSON to OUT.

Usage: window_startup.py OUT FIRST_FRAME_TIMER QUILLANE_GTK EMPTY_WINDOW PLAIN_LINES_FILE [ROUNDS]"""

import json
import os
import random
import shutil
import subprocess
import sys

out, timer, gtk, empty, lines_file = sys.argv[1:6]
rounds = int(sys.argv[6]) if len(sys.argv) > 6 else 30
rows = []
for line in open(lines_file, encoding="utf-8", errors="replace").read().splitlines():
    name, _, path = line.partition("\t")
    rows += [name, path]
zenity = shutil.which("zenity")
if zenity is None:
    sys.exit("window_startup.py needs zenity")

programs = {
    "quillane-gtk": [os.path.abspath(gtk)],
    "empty": [os.path.abspath(empty)],
    "zenity": [os.path.abspath(zenity), "--list", "--title=Quillane Viewer", "--column=Name", "--column=Path", *rows],
}
base = {name: value for name, value in os.environ.items() if name != "GSK_RENDERER"}
base["NO_AT_BRIDGE"] = "1"
renderers = {"default": base, "cairo": dict(base, GSK_RENDERER="cairo")}
FIELDS = ("map", "whole", "peak_at_whole", "peak", "repaints", "width", "height")


def once(program, renderer):
    result = subprocess.run([os.path.abspath(timer), *programs[program]], capture_output=True, text=True,
                            env=renderers[renderer])
    if result.returncode != 0:
        sys.exit(f"window_startup.py: {program} ({renderer}): {result.stderr.strip()}")
    values = result.stdout.split()
    return dict(zip(FIELDS, [float(values[0]), float(values[1]), *map(int, values[2:])]))


runs = [(program, renderer) for renderer in renderers for program in programs]
for run in runs:
    for _ in range(3):
        once(*run)
results = {f"{program}/{renderer}": [] for program, renderer in runs}
shuffle = random.Random(23)
for _ in range(rounds):
    shuffle.shuffle(runs)
    for program, renderer in runs:
        results[f"{program}/{renderer}"].append(once(program, renderer))
with open(out, "w", encoding="utf-8") as file:
    json.dump({"rounds": rounds, "rows": len(rows) // 2, "results": results}, file)
