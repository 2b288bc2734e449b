"""Whole processes timed side by side, for bench/run.sh.

Every command is started by its absolute path with posix_spawn (no PATH
search, no shell), its output to /dev/null, and timed from just before the
spawn to its end (wait4), which also gives its page faults.
After three warm-ups of each, every round runs each command once, in an
order shuffled afresh for each round, so that neither a slow moment of the
machine nor a place in the order favours one of them.

A ratio is that of the two commands' times in the same round, one ratio per
round; the figure is the median of those ratios, and its 95 % interval the
2.5th and 97.5th percentiles of the medians of 2000 resamples of the rounds
(a bootstrap). A seed makes the shuffles and the resamples repeatable."""

import os
import random
import statistics
import time

RESAMPLES = 2000


class Sample:
    def __init__(self):
        self.seconds = []
        self.faults = []


def _spawn(argv, env):
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return seconds, usage.ru_minflt


def run_rounds(commands, rounds, seed, env=None, warmups=3):
    """{name: Sample} for {name: argv}, each argv[0] an absolute path."""
    env = dict(os.environ if env is None else env)
    for name, argv in commands.items():
        if not os.path.isabs(argv[0]):
            raise ValueError(f"{name}: {argv[0]} is not an absolute path")
    shuffle = random.Random(seed)
    for argv in commands.values():
        for _ in range(warmups):
            _spawn(argv, env)
    samples = {name: Sample() for name in commands}
    names = list(commands)
    for _ in range(rounds):
        shuffle.shuffle(names)
        for name in names:
            seconds, faults = _spawn(commands[name], env)
            samples[name].seconds.append(seconds)
            samples[name].faults.append(faults)
    return samples


def median_with_interval(values, seed=1):
    """The median of `values` and the bootstrap 95 % interval of it."""
    values = list(values)
    pick = random.Random(seed)
    medians = sorted(statistics.median(pick.choices(values, k=len(values))) for _ in range(RESAMPLES))
    return statistics.median(values), medians[int(0.025 * RESAMPLES)], medians[int(0.975 * RESAMPLES) - 1]


def paired_ratio(numerator, denominator, seed=1):
    """Median of the per-round ratios numerator[i] / denominator[i], with its interval."""
    if len(numerator) != len(denominator):
        raise ValueError("the two series aren't of the same rounds")
    return median_with_interval([a / b for a, b in zip(numerator, denominator)], seed)


def show_ratio(figure, digits=2):
    median, low, high = figure
    return f"{median:.{digits}f} ({low:.{digits}f}–{high:.{digits}f})"
