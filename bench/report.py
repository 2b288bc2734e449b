"""docs/performance.md, made from one run's own results (bench/run.sh): every
figure in it is computed here from the measurements of that run, so that the
text and the tables can't disagree. Prints Markdown.
Usage: report.py WORK   (WORK holding meta.json, plain.json, window.json,
                         benchmark.txt and sizes.json)"""

import json
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paired import median_with_interval, paired_ratio, show_ratio  # noqa: E402

work = sys.argv[1]


def load(name):
    path = os.path.join(work, name)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as file:
        return json.load(file) if name.endswith(".json") else file.read()


meta = load("meta.json")
plain = load("plain.json")
window = load("window.json")
benchmark = load("benchmark.txt")
sizes = load("sizes.json")
lines = []


def say(text=""):
    lines.append(text)


def ms(figure):
    median, low, high = figure
    return f"{median * 1000:.3f} ms ({low * 1000:.3f}–{high * 1000:.3f})"


say("# Performance")
say()
say("What a start of `quillane` and `quillane-gtk` costs, against the floor and the")
say("tools a Linux user would reach for instead. This file is the output of one run")
say("of `bench/run.sh`, every figure computed by it from that run's measurements;")
say("performance is never part of a test's verdict (the test command only checks")
say("that the in-process benchmarks start).")
say()
say("## How to reproduce")
say()
say("```sh")
say("bash bench/run.sh > docs/performance.md        # bench/run.sh WINDOW_ROUNDS START_ROUNDS ENTRY_ROUNDS")
say("```")
say()
say("As root it runs in `scripts/private-system-dirs.sh`'s mount namespace (throw-away")
say("`/usr/share` and `/etc`), always with a home in a temporary folder, and the")
say("window on an Xvfb of its own; nothing outside its temporary folders changes.")
say()
say("## The run")
say()
for key, value in meta.items():
    say(f"- {key}: {value}")
say()
say("## How it measures")
say()
say("- Every command is started by its absolute path with `posix_spawn` (no `PATH`")
say("  search, no shell), its output to `/dev/null`, and timed from just before the")
say("  spawn to its end (`wait4`, which also gives its page faults).")
say("- After three warm-ups of each, every round runs each command once, in an order")
say("  shuffled afresh for each round.")
say("- A ratio is that of two commands' times in the same round, one per round; the")
say("  figure is the median of those ratios, and the interval in brackets its 95 %")
say("  bootstrap interval (2000 resamples of the rounds). Times are medians with the")
say("  same kind of interval.")
say("- The floor is `bench/listing_floor.c`: a C program that makes the system calls")
say("  `quillane` makes for the list (finds `Quillane.ini` beside itself, reads it,")
say("  looks for `user-dirs.dirs`, `stat`s each folder, one `write`) and nothing")
say("  else, linked statically and with the shared C library.")
say("- Instructions are callgrind's count of one run, system calls `strace -f -c`'s.")
say()

if plain is not None:
    start = plain["start"]
    counts = plain["counts"]
    names = {
        "true": "`/bin/true`",
        "floor_static": "floor, static C",
        "floor_shared": "floor, shared C library",
        "quillane": "`quillane`, `linux` preset",
        "packaged": "`quillane`, Debian package",
        "xdg_user_dir": "`xdg-user-dir DESKTOP`",
        "systemd_path": "`systemd-path`",
    }
    floor = start["true"]["seconds"]
    rounds = plain["start_rounds"]
    say(f"## The plain lines: a start ({rounds} rounds)")
    say()
    say("The shipped `Quillane.ini` (its folders existing), through a pipe. The commands as")
    say("run, WORK being the run's scratch folder: " + "; ".join(f"`{' '.join(argv)}`" for argv in plain["commands"].values()) + ".")
    say()
    say("| Command | Time | / `/bin/true` | Page faults | System calls | Instructions | Peak RSS |")
    say("|---|---|---|---|---|---|---|")
    for name, title in names.items():
        sample = start[name]
        count = counts.get(name, {})
        instructions = f"{count['instructions']:,}" if "instructions" in count else ""
        say(f"| {title} | {ms(median_with_interval(sample['seconds']))} | "
            f"{show_ratio(paired_ratio(sample['seconds'], floor))} | {statistics.median(sample['faults']):.0f} | "
            f"{count.get('calls', '')} | {instructions} | {count['peak_kib']} KiB |")
    say()
    q = start["quillane"]["seconds"]
    p = start["packaged"]["seconds"]
    say("| Paired ratio | `linux` preset | Debian package |")
    say("|---|---|---|")
    for name in ("xdg_user_dir", "systemd_path", "floor_shared", "floor_static", "true"):
        say(f"| quillane / {names[name]} | {show_ratio(paired_ratio(q, start[name]['seconds']))} | "
            f"{show_ratio(paired_ratio(p, start[name]['seconds']))} |")
    say(f"| Debian package / `linux` preset | | {show_ratio(paired_ratio(p, q))} |")
    say()
    say("Peak RSS is GNU time's maximum resident set, the median of five runs.")
    say()
    extra = counts["quillane"]["calls"] - counts["floor_shared"]["calls"]
    say(f"`quillane` makes {extra} system calls more than the shared floor, and takes "
        f"{statistics.median(start['quillane']['faults']) - statistics.median(start['floor_shared']['faults']):.0f}"
        " page faults more (medians). Its calls by kind, against the floor's:")
    say()
    kinds = sorted(set(counts["quillane"]["kinds"]) | set(counts["floor_shared"]["kinds"]))
    say("| Call | quillane | floor, shared |")
    say("|---|---|---|")
    for kind in kinds:
        say(f"| `{kind}` | {counts['quillane']['kinds'].get(kind, 0)} | {counts['floor_shared']['kinds'].get(kind, 0)} |")
    say()
    if counts["quillane"].get("top"):
        say("Where `quillane`'s own instructions go (callgrind, inclusive, the shipped list):")
        say()
        say("| Instructions | Function |")
        say("|---|---|")
        for total, function in counts["quillane"]["top"]:
            say(f"| {total:,} | `{function}` |")
        say()

    entry = plain["entry"]
    largest = plain["largest"]
    entry_rounds = plain["entry_rounds"]

    def per_entry(name):
        return [(big - small) / largest for big, small in
                zip(entry[f"{name}_{largest}"]["seconds"], entry[f"{name}_0"]["seconds"])]

    say(f"## The plain lines: cost per entry ({entry_rounds} rounds)")
    say()
    say(f"Sections of 0 and {largest} lines `a=0`, `a=5`, `a=2`, `a=7` in turn (the most such")
    say("lines the section's 32767 characters hold), each folder existing; per entry is the")
    say(f"difference of the two, divided by {largest}, in the same round.")
    say()
    say("| Program | Per entry | Instructions per entry | System calls per entry |")
    say("|---|---|---|---|")
    for name, title in (("quillane", "`quillane`, `linux` preset"), ("floor", "floor, shared C library")):
        figure = median_with_interval(per_entry(name))
        big, small = counts[f"{name}_{largest}"], counts[f"{name}_0"]
        say(f"| {title} | {figure[0] * 1e6:.3f} µs ({figure[1] * 1e6:.3f}–{figure[2] * 1e6:.3f}) | "
            f"{(big['instructions'] - small['instructions']) / largest:.0f} | "
            f"{(big['calls'] - small['calls']) / largest:.3f} |")
    entry_ratio = paired_ratio(per_entry("quillane"), per_entry("floor"))
    say()
    say(f"quillane / floor, per entry, paired: {show_ratio(entry_ratio)}.")
    say()

if window is not None:
    results = window["results"]
    rounds = window["rounds"]
    say(f"## The window ({rounds} rounds)")
    say()
    say("Each program through `bench/first_frame_timer` on an Xvfb of its own with no window")
    say("manager: from just before `exec` to the moment its first top-level window is drawn")
    say("whole at its final size (the rectangles drawn since it took that size, as the X")
    say("Damage extension reports them, cover it), then its peak resident set by that")
    say("moment (`VmHWM`), and the bursts of drawing in the quiet 0.6 s after it. The")
    say("renderer is GTK's own choice (GL here, on Mesa's software rasteriser) or cairo")
    say(f"(`GSK_RENDERER=cairo`). `quillane-gtk` shows the shipped list, {window['rows']} rows; `zenity --list`")
    say("the same rows. zenity is GTK 3 with WebKit linked in, no like-for-like peer: it")
    say("stands in the table for scale only.")
    say()
    say("| Program | Renderer | Exec to map | Exec to whole frame | / empty window | Peak RSS at the whole frame | / empty window | Repaints after |")
    say("|---|---|---|---|---|---|---|---|")
    for key, runs in results.items():
        program, renderer = key.split("/")
        empty = results[f"empty/{renderer}"]
        whole = [r["whole"] for r in runs]
        peak = [r["peak_at_whole"] for r in runs]
        say(f"| {program} | {renderer} | {ms(median_with_interval([r['map'] for r in runs]))} | "
            f"{ms(median_with_interval(whole))} | {show_ratio(paired_ratio(whole, [r['whole'] for r in empty]))} | "
            f"{statistics.median(peak) / 1024:.1f} MiB | "
            f"{show_ratio(paired_ratio(peak, [r['peak_at_whole'] for r in empty]))} | "
            f"{statistics.median(r['repaints'] for r in runs):.0f} |")
    say()

if benchmark is not None:
    say("## In process (Google Benchmark, median of 5)")
    say()
    say("```")
    say(benchmark.rstrip())
    say("```")
    say()

if sizes is not None:
    say("## Sizes (stripped)")
    say()
    say("| Program | Bytes |")
    say("|---|---|")
    for name, size in sizes.items():
        say(f"| {name} | {size} |")
    say()

say("## What a user would notice")
say()
say("None of the figures above is a target. The code keeps no cache or other piece whose only")
say("reason is one of them: a start that differs from its peers by a fraction of a millisecond is")
say("something no user notices, and what moves by a few per cent from one change to the next is the")
say("price of code that says its rules plainly. What a user would notice is held by the tests: memory")
say("bounded on a file of any size, the terminal dialog's module left out of every run through a pipe,")
say("and the window drawn whole once, as below.")
say()
if window is not None:
    for renderer in ("default", "cairo"):
        ours = statistics.median(r["repaints"] for r in results[f"quillane-gtk/{renderer}"])
        empty = statistics.median(r["repaints"] for r in results[f"empty/{renderer}"])
        first = statistics.median(r["whole"] - r["map"] for r in results[f"quillane-gtk/{renderer}"])
        say(f"- Drawn whole once when it appears, {renderer} renderer: whole {first * 1000:.1f} ms after its map "
            f"(median), then {ours:.0f} repaint(s) in the quiet 0.6 s after, where the empty window has "
            f"{empty:.0f}.")
say()
print("\n".join(lines))
