#!/usr/bin/env python3
"""hebdate's own lines in visual order, against GNU FriBidi's command.

usage: visual_order_fribidi.py --program HEBDATE --probe VISUAL_ORDER_PROBE
                            --differences docs/visual-order.md [--emulator PATH]

Every line hebdate writes for the runs below goes through the unit
(visual_order_probe, which calls visual_line on each line) and must come out
as the reference

    fribidi --nopad --nobreak --clean

gives it for the logical line: --nopad adds no blanks to right-justify a
right-to-left line, --nobreak keeps a line wider than the terminal whole,
--clean leaves out the marks; the paragraph's direction is FriBidi's default,
the first strong character's. In the month views each day's cell (from its
left-to-right mark to the next) goes through visual_order_probe --cell and
must equal FriBidi's order of the cell; the same cell without its mark must
keep its blanks where they were and have the text between them in FriBidi's
order.

With --emulator the programs are the Windows build's, under Wine. The cases
in the table of --differences are where Wine's Uniscribe orders differently
from FriBidi: under Wine they are reported and not failed, and a listed case
that comes out as FriBidi's fails, so that the table stays true. Natively
every case must match.
"""
import argparse
import json
import re
import shutil
import subprocess
import sys

LRM = "\u200e"

FIELDS = [
    ["2020-09-19"],
    ["-w", "16", "2024-03-26"],
    ["-w", "6", "2023-04-06"],
]
# +FORMAT, Hebrew first (a right-to-left line) and Latin first (left to
# right), with digits and brackets on both sides of the Hebrew.
TEMPLATES = [
    ["+%Od %B %OY (%:d/%:m/%:Y)", "2020-09-19"],
    ["+%A, %Od %B %OY [%d.%m.%Y]", "2024-03-26"],
    ["+(%d) %B %Y", "2024-03-26"],
    ["+Date: %Od %B %OY (%:F)", "2020-09-19"],
    ["+%:F = [%Od %B] %OY", "2024-03-26"],
    ["+%EA %A %t%B", "2020-09-19"],
    ["+%EA %d%B %Y", "2020-09-19"],
]
ALL_WIDTHS = [
    ["--all-widths", "2020-09-19"],
    ["--all-widths", "2024-03-26"],
]
MONTH_VIEWS = [
    ["--month", "2027-03"],
    ["-3", "-M", "--month", "2026-09"],
    ["-H", "--year", "5784"],
]


def differences(path):
    """The logical texts of the table's first column (JSON strings in `...`)."""
    cases = set()
    with open(path, encoding="utf-8") as f:
        for row in f:
            found = re.match(r"\| `(\".*?\")` \|", row)
            if found:
                cases.add(json.loads(found.group(1)))
    return cases


def lines_through(command, lines):
    data = "".join(line + "\n" for line in lines).encode()
    out = subprocess.run(command, input=data, capture_output=True, check=True).stdout.decode()
    shown = out.split("\n")
    assert shown[-1] == "" and len(shown) == len(lines) + 1, (command, len(shown), len(lines))
    return shown[:-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--differences", required=True)
    parser.add_argument("--emulator")
    args = parser.parse_args()
    fribidi = shutil.which("fribidi")
    if fribidi is None:
        print("fribidi (Debian package libfribidi-bin) is not installed", file=sys.stderr)
        return 1
    reference = [fribidi, "--nopad", "--nobreak", "--clean"]
    prefix = [args.emulator] if args.emulator else []

    lines = []
    month_lines = []
    for run in FIELDS + TEMPLATES + ALL_WIDTHS + MONTH_VIEWS:
        done = subprocess.run(prefix + [args.program] + run, capture_output=True, check=True)
        written = done.stdout.decode().split("\n")[:-1]
        assert written, run
        lines += written
        if run in MONTH_VIEWS:
            month_lines += written

    # Cells: each from its mark to the next; then the same without the mark,
    # as text between blanks.
    cells = [cell for line in month_lines for cell in re.split(f"(?={LRM})", line)
             if cell.startswith(LRM)]
    bare = [cell[1:] for cell in cells if cell[1:].strip(" ")]
    inner = [cell.strip(" ") for cell in bare]

    cases = []  # (kind, logical, reference, unit)
    for line, expected, got in zip(lines, lines_through(reference, lines),
                                   lines_through(prefix + [args.probe], lines)):
        cases.append(("line", line, expected, got))
    for cell, expected, got in zip(cells, lines_through(reference, cells),
                                   lines_through(prefix + [args.probe, "--cell"], cells)):
        cases.append(("cell", cell, expected, got))
    for cell, text, turned, got in zip(bare, inner, lines_through(reference, inner),
                                       lines_through(prefix + [args.probe, "--cell"], bare)):
        lead = len(cell) - len(cell.lstrip(" "))
        expected = cell[:lead] + turned + cell[lead + len(text):]
        cases.append(("cell", cell, expected, got))

    listed = differences(args.differences) if args.emulator else set()
    failures = 0
    seen = set()
    for kind, logical, expected, got in cases:
        key = json.dumps(logical, ensure_ascii=False)
        if logical in listed:
            seen.add(logical)
            if got == expected:
                print(f"FAIL listed in {args.differences} but now as FriBidi: {key}")
                failures += 1
            else:
                print(f"recorded: {kind} {key}: FriBidi {json.dumps(expected, ensure_ascii=False)},"
                      f" here {json.dumps(got, ensure_ascii=False)}")
        elif got != expected:
            print(f"FAIL {kind} {key}\n  fribidi: {json.dumps(expected, ensure_ascii=False)}\n"
                  f"  unit:    {json.dumps(got, ensure_ascii=False)}")
            failures += 1
    for logical in sorted(listed - seen):
        print(f"FAIL listed in {args.differences} but no run writes it: "
              f"{json.dumps(logical, ensure_ascii=False)}")
        failures += 1
    print(f"{len(cases)} cases ({len(lines)} lines, {len(cells) + len(bare)} cells), "
          f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
