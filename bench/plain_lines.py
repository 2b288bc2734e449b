"""The plain lines' figures, for bench/run.sh: quillane through a pipe
against /bin/true, the C floor (bench/listing_floor.c, static and shared),
xdg-user-dir and systemd-path, all started by absolute path in shuffled
rounds; the cost per entry at the largest section against the floor's; the
instructions (callgrind), system calls (strace -c) and page faults of each.
Writes JSON to OUT.

Usage: plain_lines.py OUT WORK QUILLANE PACKAGED_QUILLANE FLOOR_STATIC FLOOR_SHARED
                      INI [START_ROUNDS] [ENTRY_ROUNDS]
WORK is a scratch folder inside the run's own (shown as WORK/.. in the
commands); HOME must be a home of its own."""

import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import paired  # noqa: E402

out, work, quillane, packaged, floor_static, floor_shared, ini = sys.argv[1:8]
start_rounds = int(sys.argv[8]) if len(sys.argv) > 8 else 300
entry_rounds = int(sys.argv[9]) if len(sys.argv) > 9 else 100
# The most "a=N" lines the section holds: 32767 characters, each line and
# its NUL four of them.
LARGEST = 8191


def absolute(program):
    found = shutil.which(program)
    if found is None:
        sys.exit(f"plain_lines.py needs {program}")
    return os.path.abspath(found)


def beside(program, folder, ini_text=None, ini_file=None):
    """A copy of `program` in `folder`, with a Quillane.ini beside it."""
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    if ini_file is not None:
        shutil.copy(ini_file, os.path.join(folder, "Quillane.ini"))
    else:
        with open(os.path.join(folder, "Quillane.ini"), "w", encoding="ascii") as file:
            file.write(ini_text)
    return copy


def section(entries):
    folders = ["0", "5", "2", "7"]
    return "[Quillane]\n" + "".join(f"a={folders[i % 4]}\n" for i in range(entries))


def instructions(argv):
    """Instructions of one run, under callgrind, and its profile file."""
    profile = os.path.join(work, f"callgrind.{len(os.listdir(work))}")
    result = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}", *argv],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1).replace(",", "")), profile


def system_calls(argv):
    """System calls of one run (strace -f -c), and of which kinds."""
    summary = os.path.join(work, "strace.txt")
    subprocess.run(["strace", "-f", "-c", "-o", summary, *argv], stdout=subprocess.DEVNULL, check=True)
    kinds = {}
    for line in open(summary, encoding="utf-8"):
        # % time, seconds, usecs/call, calls, [errors,] syscall
        fields = line.split()
        if len(fields) >= 5 and fields[-1] != "total" and fields[0][0].isdigit():
            kinds[fields[-1]] = int(fields[3])
    return sum(kinds.values()), kinds


def peak_memory(argv, runs=5):
    """The median maximum resident set of `runs` runs, in KiB, through GNU
    time: a process's own count would carry its starter's size from before
    the exec (the kernel keeps the larger of the two)."""
    peaks = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(result.stderr.split()[-1]))
    return sorted(peaks)[len(peaks) // 2]


def top_functions(profile, count=14):
    """The functions of quillane itself with the most instructions, inclusive."""
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", profile], capture_output=True,
                               text=True, check=True).stdout
    rows = []
    for line in annotated.splitlines():
        match = re.match(r"\s*([\d,]+)\s+\([\s\d.]+%\)\s+(.*?):(.*) \[(.*)\]$", line)
        if match and match.group(4).endswith("/quillane") and "(below main)" not in match.group(3):
            name = re.sub(r"\[abi:cxx11\]|std::__cxx11::", "", match.group(3))
            name = re.sub(r"basic_string<char, std::char_traits<char>, std::allocator<char> >", "string", name)
            rows.append((int(match.group(1).replace(",", "")), name))
    return rows[:count]


true = "/bin/true"
xdg_user_dir = absolute("xdg-user-dir")
systemd_path = absolute("systemd-path")

shipped = {
    "quillane": beside(quillane, os.path.join(work, "shipped"), ini_file=ini),
    "floor_static": beside(floor_static, os.path.join(work, "shipped"), ini_file=ini),
    "floor_shared": beside(floor_shared, os.path.join(work, "shipped"), ini_file=ini),
}
for program in shipped.values():  # the folders exist from here on
    subprocess.run([program], stdout=subprocess.DEVNULL, check=True)
subprocess.run([packaged], stdout=subprocess.DEVNULL, check=True)

start_commands = {
    "true": [true],
    "floor_static": [shipped["floor_static"]],
    "floor_shared": [shipped["floor_shared"]],
    "quillane": [shipped["quillane"]],
    "packaged": [packaged],
    "xdg_user_dir": [xdg_user_dir, "DESKTOP"],
    "systemd_path": [systemd_path],
}
start = paired.run_rounds(start_commands, start_rounds, seed=25)

sized = {}
for entries in (0, LARGEST):
    for name, program in (("quillane", quillane), ("floor", floor_shared)):
        sized[f"{name}_{entries}"] = beside(program, os.path.join(work, f"{name}-{entries}"), section(entries))
        subprocess.run([sized[f"{name}_{entries}"]], stdout=subprocess.DEVNULL, check=True)
entry = paired.run_rounds({name: [path] for name, path in sized.items()}, entry_rounds, seed=26)

counts = {}
for name, argv in start_commands.items():
    calls, kinds = system_calls(argv)
    counts[name] = {"calls": calls, "kinds": kinds, "peak_kib": peak_memory(argv)}
    # The two peers are a shell script and a program of many libraries:
    # their instructions say little, and callgrind takes long over them.
    if name not in ("xdg_user_dir", "systemd_path"):
        counts[name]["instructions"], profile = instructions(argv)
    if name == "quillane":
        counts[name]["top"] = top_functions(profile)
for name, path in sized.items():
    total, _ = instructions([path])
    calls, _ = system_calls([path])
    counts[name] = {"instructions": total, "calls": calls}

with open(out, "w", encoding="utf-8") as file:
    json.dump({
        "start_rounds": start_rounds,
        "entry_rounds": entry_rounds,
        "largest": LARGEST,
        "commands": {name: [arg.replace(os.path.dirname(work), "WORK") for arg in argv]
                     for name, argv in start_commands.items()},
        "start": {name: vars(sample) for name, sample in start.items()},
        "entry": {name: vars(sample) for name, sample in entry.items()},
        "counts": counts,
    }, file)
