#!/usr/bin/env python3
"""hebdate --visual against GNU FriBidi's command, on hebdate's own output.

usage: visual_output_test.py --program HEBDATE --differences docs/visual-order.md
                             [--emulator PATH]

For the runs of visual_order_fribidi.py (fields, templates Hebrew-first and
Latin-first with digits and brackets, --all-widths, month views):
  - each line of --visual equals `fribidi --nopad --nobreak --clean` of the
    same line of --logical;
  - in a month view, each cell of --visual (the columns from one of the
    logical line's left-to-right marks to the next) equals FriBidi's order
    of that logical cell, in the same columns; today's reverse video, which
    only FriBidi would not pass, is taken out first;
  - --visual --encoding windows-1255 is the same text in that code page;
  - without either option, output to a pipe or a terminal is the logical
    order, and --logical after --visual undoes it; on a Windows console
    (Wine's, on a pseudo-terminal) the default is the visual order.
With --emulator the program is the Windows build under Wine; the logical
texts that docs/visual-order.md lists are where Wine's Uniscribe orders
otherwise, and are reported instead of failed.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from visual_order_fribidi import (ALL_WIDTHS, FIELDS, LRM, MONTH_VIEWS,  # noqa: E402
                                  TEMPLATES, differences, lines_through)

# Reverse video, and the cursor controls of Wine's console.
ESCAPE = re.compile("\x1b\\[[0-9;?]*[A-Za-z]")
# Today in reverse video: the cell's escapes must not move its text.
MARKED = [["--month", "--color=always"], ["-H", "-3", "-M", "--color=always", "--month"]]
FAKE_TODAY = "2026-12-15 12:00:00"


class checker:
    def __init__(self, listed):
        self.failures = 0
        self.listed = listed
        self.seen = set()

    def expect(self, what, logical, got, wanted):
        if got == wanted:
            return
        if logical in self.listed:
            self.seen.add(logical)
            print(f"recorded: {what}: {logical!r}: FriBidi {wanted!r}, here {got!r}")
            return
        self.failures += 1
        print(f"FAIL {what}: {logical!r}\n  fribidi: {wanted!r}\n  here:    {got!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--differences", required=True)
    parser.add_argument("--emulator")
    args = parser.parse_args()
    fribidi = shutil.which("fribidi")
    if fribidi is None:
        print("fribidi (Debian package libfribidi-bin) is not installed", file=sys.stderr)
        return 1
    prefix = [args.emulator] if args.emulator else []
    # Today's mark needs a fixed today: faketime's, which cannot fix a Windows
    # clock, and which preloads its library ahead of a sanitized build's
    # run-time, which AddressSanitizer must then be told to allow.
    faketime = not args.emulator and shutil.which("faketime") is not None
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [environment.get("ASAN_OPTIONS"),
                                                         "verify_asan_link_order=0"]))

    def hebdate(options, encoding="utf-8"):
        fixed = ["faketime", FAKE_TODAY] if "--color=always" in options else []
        done = subprocess.run(fixed + prefix + [args.program] + options, capture_output=True,
                              check=True, env=environment)
        return done.stdout.decode(encoding)

    def reference(lines):
        return lines_through([fribidi, "--nopad", "--nobreak", "--clean"], lines)

    c = checker(differences(args.differences) if args.emulator else set())
    for run in FIELDS + TEMPLATES + ALL_WIDTHS:
        logical = hebdate(run + ["--logical"])
        visual = hebdate(run + ["--visual"])
        name = " ".join(run)
        lines = logical.split("\n")[:-1]
        shown = visual.split("\n")[:-1]
        if len(shown) != len(lines):
            c.expect(f"{name}: lines", name, len(shown), len(lines))
            continue
        for line, got, wanted in zip(lines, shown, reference(lines)):
            c.expect(f"{name}: line", line, got, wanted)
        c.expect(f"{name}: to a pipe without an option", name, hebdate(run), logical)
        c.expect(f"{name}: --visual --logical", name, hebdate(run + ["--visual", "--logical"]),
                 logical)
        c.expect(f"{name}: --visual in Windows-1255", name,
                 hebdate(run + ["--visual", "--encoding", "windows-1255"], "cp1255"), visual)

    cells = 0
    for run in MONTH_VIEWS + (MARKED if faketime else []):
        name = " ".join(run)
        logical = hebdate(run + ["--logical"])
        visual = hebdate(run + ["--visual"])
        c.expect(f"{name}: to a pipe without an option", name, hebdate(run), logical)
        c.expect(f"{name}: --visual in Windows-1255", name,
                 hebdate(run + ["--visual", "--encoding", "windows-1255"], "cp1255"), visual)
        lines = ESCAPE.sub("", logical).split("\n")[:-1]
        shown = ESCAPE.sub("", visual).split("\n")[:-1]
        if len(shown) != len(lines):
            c.expect(f"{name}: lines", name, len(shown), len(lines))
            continue
        # Each line in pieces: what comes before the first mark, then each
        # mark and what follows it up to the next; the piece's columns are
        # its characters less its mark.
        pieces = []  # (line, first column, logical piece)
        for n, line in enumerate(lines):
            column = 0
            for piece in re.split(f"(?={LRM})", line):
                if piece:
                    pieces.append((n, column, piece))
                    column += len(piece.replace(LRM, ""))
        for (n, column, piece), wanted in zip(pieces, reference([p for _, _, p in pieces])):
            got = shown[n][column:column + len(piece.replace(LRM, ""))]
            # The line's end is trimmed of blanks in both orders.
            c.expect(f"{name}: line {n + 1}, column {column}", piece, got.rstrip(" "),
                     wanted.rstrip(" "))
            cells += 1
        c.expect(f"{name}: widths of the lines", name, [len(s) for s in shown],
                 [len(s.replace(LRM, "")) for s in lines])
        c.expect(f"{name}: no marks in visual order", name, LRM in visual, False)

    # On a terminal (a pseudo-terminal from script(1)) the default is the
    # logical order; under Wine the terminal is a Windows console, where it
    # is visual. Wine's console shows Hebrew letters as U+FFFD, so the order
    # is read from where the Gregorian date comes: first in visual order.
    run = ["+%Od %B (%:F)", "2020-09-19"]
    for options, wanted_first in (([], bool(args.emulator)), (["--logical"], False),
                                  (["--visual"], True)):
        command = " ".join(shlex.quote(a) for a in prefix + [args.program] + options + run)
        shown = subprocess.run(["script", "-qec", command, "/dev/null"], capture_output=True,
                               timeout=120).stdout.decode(errors="replace")
        shown = ESCAPE.sub("", shown).replace("\r", "")
        line = next((s for s in shown.split("\n") if "(2020-09-19)" in s), "")
        c.expect(f"on a terminal with {options or 'neither option'}: the date first", " ".join(run),
                 line.strip().startswith("(2020-09-19)"), wanted_first)
        if not args.emulator:
            c.expect(f"on a terminal with {options or 'neither option'}", " ".join(run),
                     line, hebdate(run + (options or ["--logical"])).rstrip("\n"))

    for logical in sorted(c.listed - c.seen):
        c.failures += 1
        print(f"FAIL listed in {args.differences} but written as FriBidi orders it, or not "
              f"written: {logical!r}")
    print(f"{cells} month cells and headings, {c.failures} failed")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
