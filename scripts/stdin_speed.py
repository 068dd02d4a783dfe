#!/usr/bin/env python3
"""Time per line of `hebdate -` over a million lines, for several kinds of input.

Usage: scripts/stdin_speed.py [--runs N] [--lines N] [--rows ROW,...] PROGRAM [PROGRAM ...]

The rows (all by default):
  days        day counts (--days): most spread over every day the format
              shows, a fifth in the years 1900 to 2100
  dates       ISO dates of host days drawn with random.Random(1) from -138061
              to 2914000 (Gregorian 1582 to 9938)
  dates-1900  ISO dates drawn with random.Random(1) from 1900 to 2100
  format      +FORMAT '%Od %B %OY' over the dates of 1900 to 2100
  csv         --field 2 --delimiter , over "name,DATE,note" lines of those dates
  tsv         --field 2 over the same, tab-separated
  quoted-100k, quoted-1m
              --field 2 over one record whose quoted field 3 holds 100,000
              (1,000,000) line ends, then a record of one line
The inputs are the same every time. Each program reads them from a file on
standard input and writes UTF-8 to /dev/null, its messages to a file; the
programs take turns row by row, so that a busy machine slows each alike, and
the best of the runs counts, in elapsed time and in CPU time (which waiting
for a core leaves out). With two or more programs each row gives each one's
CPU time as a ratio to the first's. A program that refuses a row's options
(an older build) shows "-" there; one that takes longer than --timeout
seconds, "over T s".
"""
import argparse
import datetime
import os
import random
import subprocess
import sys
import tempfile
import time

FIRST_SHOWN, LAST_SHOWN = -138061, 6589335
YEAR_1900, YEAR_2100 = -21914, 51499  # 1900-01-01 and 2100-12-31 as day counts
LAST_ISO_DAY = 2914000  # 9938-03-09, within the years strftime-like readers take
HOST_ZERO = datetime.date(1960, 1, 1)


def counts(lines):
    generator = random.Random(11)
    for _ in range(lines):
        if generator.random() < 0.2:
            yield generator.randint(YEAR_1900, YEAR_2100)
        else:
            yield generator.randint(FIRST_SHOWN, LAST_SHOWN)


def iso_dates(lines, first, last):
    generator = random.Random(1)
    for _ in range(lines):
        yield (HOST_ZERO + datetime.timedelta(days=generator.randint(first, last))).isoformat()


def records(lines, delimiter):
    return "".join(f"name {i}{delimiter}{d}{delimiter}note\n"
                   for i, d in enumerate(iso_dates(lines, YEAR_1900, YEAR_2100)))


def quoted_record(line_ends):
    return "a,2020-09-19,\"" + "x\n" * line_ends + "\"\nb,2020-09-20,c\n"


def rows(lines):
    """(name, arguments, input text, lines of input)."""
    recent = lambda: "".join(f"{d}\n" for d in iso_dates(lines, YEAR_1900, YEAR_2100))
    return [
        ("days", ["--days", "-"], lambda: "".join(f"{c}\n" for c in counts(lines)), lines),
        ("dates", ["-"],
         lambda: "".join(f"{d}\n" for d in iso_dates(lines, FIRST_SHOWN, LAST_ISO_DAY)), lines),
        ("dates-1900", ["-"], recent, lines),
        ("format", ["+%Od %B %OY", "-"], recent, lines),
        ("csv", ["--field", "2", "--delimiter", ",", "-"], lambda: records(lines, ","), lines),
        ("tsv", ["--field", "2", "-"], lambda: records(lines, "\t"), lines),
        ("quoted-100k", ["--field", "2", "--delimiter", ",", "-"],
         lambda: quoted_record(100_000), 100_002),
        ("quoted-1m", ["--field", "2", "--delimiter", ",", "-"],
         lambda: quoted_record(1_000_000), 1_000_002),
    ]


def run_once(program, arguments, source, messages, timeout):
    """(elapsed, CPU time), "refused", or "slow" past `timeout` seconds."""
    source.seek(0)
    messages.seek(0)
    messages.truncate()
    start = time.perf_counter()
    child = subprocess.Popen([program] + arguments, stdin=source, stdout=subprocess.DEVNULL,
                             stderr=messages)
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid != 0:
            break
        if time.perf_counter() - start > timeout:
            child.kill()
            child.wait()
            return "slow"
        time.sleep(0.002)
    elapsed = time.perf_counter() - start
    # 1: some input refused or shown as asterisks, which the rows hold.
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        return "refused"
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--rows", default="")
    parser.add_argument("--timeout", type=float, default=30,
                        help="seconds a run may take before it is stopped and shown as slower")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    chosen = [r for r in rows(args.lines) if not args.rows or r[0] in args.rows.split(",")]
    header = f"{'row':<12} " + " ".join(f"{'program ' + str(i + 1):>26}"
                                           for i in range(len(args.programs)))
    print(header)
    for name, arguments, text, lines in chosen:
        with tempfile.TemporaryFile() as source, tempfile.TemporaryFile() as messages:
            source.write(text().encode())
            best = [float("inf")] * len(args.programs)
            best_cpu = [float("inf")] * len(args.programs)
            refused = [None] * len(args.programs)
            for _ in range(args.runs):
                for i, program in enumerate(args.programs):
                    if refused[i]:
                        continue
                    timing = run_once(program, arguments, source, messages, args.timeout)
                    if isinstance(timing, str):
                        refused[i] = timing
                        continue
                    best[i] = min(best[i], timing[0])
                    best_cpu[i] = min(best_cpu[i], timing[1])
        cells = []
        for i in range(len(args.programs)):
            if refused[i]:
                cells.append(f"{'-' if refused[i] == 'refused' else f'over {args.timeout:g} s':>26}")
                continue
            cell = f"{best_cpu[i] / lines * 1e9:6.1f} ns/line {best[i]:6.3f} s"
            if i > 0 and not refused[0]:
                cell += f" {best_cpu[i] / best_cpu[0]:4.2f}x"
            cells.append(f"{cell:>26}")
        print(f"{name:<12} " + " ".join(cells), flush=True)
    for i, program in enumerate(args.programs):
        print(f"program {i + 1}: {program}")
    print(f"best of {args.runs} runs; ns/line and the ratio in CPU time, s elapsed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
