"""Times whole processes: wall time (median of runs) and peak memory.

Usage: compare_processes.py PROGRAM BASELINE [RUNS]
Prints each program's figures and the ratios PROGRAM / BASELINE.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def measure(program, runs):
    walls = []
    peaks = []
    for _ in range(runs):
        start = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            os.execv(program, [program])
        _, status, usage = os.wait4(pid, 0)
        walls.append(time.perf_counter() - start)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{program} failed")
        peaks.append(usage.ru_maxrss)  # KiB on Linux
    return statistics.median(walls), max(peaks)


def main():
    program, baseline = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    measure(program, 2)  # warm the caches
    measure(baseline, 2)
    wall, peak = measure(program, runs)
    base_wall, base_peak = measure(baseline, runs)
    print(f"{os.path.basename(program)}: {wall * 1000:.1f} ms, peak {peak / 1024:.1f} MiB")
    print(f"{os.path.basename(baseline)}: {base_wall * 1000:.1f} ms, peak {base_peak / 1024:.1f} MiB")
    print(f"ratio: wall {wall / base_wall:.2f}x, peak memory {peak / base_peak:.2f}x")


if __name__ == "__main__":
    main()
