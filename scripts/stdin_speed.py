#!/usr/bin/env python3
"""Lines a second of `hebdate --days -` over a million day counts.

Usage: scripts/stdin_speed.py [--runs N] [--lines N] PROGRAM [PROGRAM ...]

The counts are the same every time: most spread over every day the format
shows, a fifth in the years 1900 to 2100. Each program reads them from a file
on standard input and writes UTF-8 to /dev/null; the programs take turns, so
that a busy machine slows each alike, and the best of the runs counts, in
elapsed time and in CPU time (which waiting for a core leaves out). With two
or more programs the ratio of each to the first is given too.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

FIRST_SHOWN, LAST_SHOWN = -138061, 6589335
YEAR_1900, YEAR_2100 = -21914, 51499  # 1900-01-01 and 2100-12-31 as day counts


def counts(lines):
    generator = random.Random(11)
    for _ in range(lines):
        if generator.random() < 0.2:
            yield generator.randint(YEAR_1900, YEAR_2100)
        else:
            yield generator.randint(FIRST_SHOWN, LAST_SHOWN)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()

    with tempfile.TemporaryFile() as source:
        source.write("".join(f"{c}\n" for c in counts(args.lines)).encode())
        best = [float("inf")] * len(args.programs)
        best_cpu = [float("inf")] * len(args.programs)
        for _ in range(args.runs):
            for i, program in enumerate(args.programs):
                source.seek(0)
                start = time.perf_counter()
                child = subprocess.Popen([program, "--days", "-"], stdin=source,
                                         stdout=subprocess.DEVNULL)
                _, status, usage = os.wait4(child.pid, 0)
                elapsed = time.perf_counter() - start
                if os.waitstatus_to_exitcode(status) != 0:
                    sys.exit(f"{program} failed with status {status}")
                best[i] = min(best[i], elapsed)
                best_cpu[i] = min(best_cpu[i], usage.ru_utime + usage.ru_stime)
    for i, program in enumerate(args.programs):
        line = f"{program}: best of {args.runs} {best[i]:.4f} s, " \
               f"{args.lines / best[i] / 1e6:.2f} M lines/s " \
               f"(CPU time {best_cpu[i]:.4f} s, {args.lines / best_cpu[i] / 1e6:.2f} M lines/s)"
        if len(args.programs) > 1:
            line += f", {best[0] / best[i]:.2f}x the first ({best_cpu[0] / best_cpu[i]:.2f}x)"
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
