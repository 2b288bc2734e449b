"""Whole processes timed in interleaved rounds, for bench/run.sh: each
command three times to warm up, then ROUNDS rounds of every command in
turn, so that a slow moment of the machine weighs on all of them alike."""

import subprocess
import time


def once(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def interleaved_times(commands, rounds):
    """{name: [seconds of each round]} for {name: argv}."""
    for argv in commands.values():
        for _ in range(3):
            once(argv)
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, argv in commands.items():
            times[name].append(once(argv))
    return times
