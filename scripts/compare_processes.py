# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Times whole processes: wall time and peak memory, program against baseline.

Usage: compare_processes.py PROGRAM BASELINE [RUNS]
Runs the two programs in turn, RUNS times each (default 101), so that a
change in the machine's load falls on both alike. Prints each program's
median wall time and median peak memory (ru_maxrss), and both ratios
PROGRAM / BASELINE.
"""
import os
import statistics
import sys
import time


def run_once(program):
    """Wall time in seconds and peak resident memory in KiB of one run."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            os.execv(program, [program])
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed")
    return wall, usage.ru_maxrss  # KiB on Linux


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    programs = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 101
    for program in programs:  # warm the caches
        for _ in range(3):
            run_once(program)

    walls = {program: [] for program in programs}
    peaks = {program: [] for program in programs}
    for run in range(runs):
        # Alternate which one goes first, too.
        for program in programs if run % 2 == 0 else reversed(programs):
            wall, peak = run_once(program)
            walls[program].append(wall)
            peaks[program].append(peak)

    wall = {program: statistics.median(walls[program]) for program in programs}
    peak = {program: statistics.median(peaks[program]) for program in programs}
    for program in programs:
        print(f"{os.path.basename(program)}: {wall[program] * 1000:.1f} ms, "
              f"peak {peak[program] / 1024:.1f} MiB (medians of {runs} runs)")
    program, baseline = programs
    print(f"ratio: wall {wall[program] / wall[baseline]:.2f}x, "
          f"peak memory {peak[program] / peak[baseline]:.2f}x")


if __name__ == "__main__":
    main()
