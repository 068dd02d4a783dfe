#!/usr/bin/env python3
"""What the built hebdate says of the inputs it reads: the format's edge days
read as inside, invisible characters shown as escapes in its messages, long
inputs cut, and a clock far in the future.

usage: hebdate_reading_test.py --program PATH [--emulator PATH] CHECK...

The lines that hebcal -d and hdate print are read back with --hebrew, each
to the Gregorian date printed on it, and refused once that date is moved a
day: the two programs are the oracles, run here (Linux only).

The invisible characters are Python's own (unicodedata: categories Cf, Zl
and Zp), independent of the program's list.
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from program_run import run_program  # noqa: E402
import hebdate_test  # noqa: E402


def escapes(text):
    return "".join(f"\\x{b:02X}" for b in text.encode()).encode()


def check_invisible(r, _):
    # Each in a date, which it makes no date: the message shows its bytes as
    # escapes and never the character itself.
    invisible = [chr(c) for c in range(0xA0, 0x110000)
                 if unicodedata.category(chr(c)) in ("Cf", "Zl", "Zp")]
    inputs = ["2020-09-19" + c for c in invisible]
    rc, out, err = r.run(["--hex"] + inputs)
    lines = err.split(b"\n")[:-1]
    r.expect("one message each", (rc, len(lines)), (1, len(inputs)))
    for c, line in zip(invisible, lines):
        r.expect(f"U+{ord(c):04X} quoted", line.split(b'": ')[0],
                 b'hebdate: "2020-09-19' + escapes(c))


WORD = "\u05d0\u05d1" * 43  # alef bet: no numeral, which falls in value
# (arguments, the message): what was typed, cut at 80 characters.
LONG_INPUTS = [
    (["7" * 81], 'hebdate: "' + "7" * 80 + '\u2026": not a date of the form YYYY-MM-DD, '
     "YYYY/M/D or YYYYMMDD\n"),
    (["7" * 80], 'hebdate: "' + "7" * 80 + '": not a date of the form YYYY-MM-DD, '
     "YYYY/M/D or YYYYMMDD\n"),
    (["-H", "\u05d0" * 200], 'hebdate: "' + "\u05d0" * 80 + '\u2026": not a Hebrew date: too '
     "long\n"),
    # A word of no date, 86 letters: the message quotes it cut, too.
    (["-H", "15 " + WORD + " 5785"], 'hebdate: "15 ' + WORD[:77] + '\u2026": not a Hebrew date: "'
     + WORD[:80] + '\u2026" is not part of one\n'),
]


def check_long_inputs(r, _):
    for args, message in LONG_INPUTS:
        r.expect(f"{args[-1][:12]}...", r.run(args), (1, b"", message.encode()))


# The format's first and last days, in each kind of input, are shown: a field
# and no message.
EDGE_DAYS = [
    ["1582-01-01", "20000-12-26"],
    ["--days", "-138061", "6589335", "6589335.9"],
    ["-H", "27 Tevet 5342", "29 Tishri 23761"],
]


def check_edge_days(r, _):
    for args in EDGE_DAYS:
        rc, out, err = r.run(["--hex"] + args)
        fields = out.split(b"\n")[:-1]
        r.expect(f"{args}", (rc, err, len(fields), any(b"2A" in f for f in fields)),
                 (0, b"", len(args) - args[0].startswith("-"), False))
    rc, out, err = r.run(["--month", "1582-01"])
    r.expect("--month 1582-01", (rc, err, out.count(b"\n") > 3), (0, b"", True))


def check_clock_past_32767(r, _):
    # faketime sets the clock; "today" is then the right day, outside the
    # format, never a day of a year wrapped to 16 bits.
    faketime = shutil.which("faketime")
    if faketime is None:
        print("note: no faketime: the clock is not moved")
        return
    # faketime preloads its library ahead of a sanitizer's runtime, which
    # then need not come first.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))

    def run_at(clock, args):
        done = run_program([faketime, clock] + r.prefix + args, r.emulated, timeout=120, env=env)
        return done.returncode, done.stdout, done.stderr

    outside = (b'hebdate: "today": outside the dates the format shows, 1 January 1582 to 29 '
               b"Tishri 23761 (day counts -138061 to 6589335)\n")
    for args in (["+%:F", "today"], ["--month"], ["-H", "--month"], ["--year"], ["-H", "--year"]):
        r.expect(f"{args} in 67556", run_at("67556-06-01 12:00:00", args), (1, b"", outside))
    r.expect("+%:F today in 2020", run_at("2020-06-01 12:00:00", ["+%:F", "today"]),
             (0, b"2020-06-01\n", b""))


HEBCAL_LANGUAGES = [None, "ashkenazi", "ashkenazi_litvish", "ashkenazi_poylish",
                    "ashkenazi_standard", "ashkenazi_romanian", "de", "es", "fi", "fr", "he", "hu",
                    "pl", "ro", "ru"]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"]


def oracle(name):
    path = shutil.which(name)
    if path is None:
        sys.exit(f"no {name}: scripts/install_packages.sh installs it")
    return path


def output_lines(command):
    return subprocess.run(command, capture_output=True, check=True).stdout.decode().splitlines()


def hebcal_head(line, euro):
    """The Gregorian date at the head of a hebcal -d line, and the rest."""
    head, rest = line.split(" ", 1)
    a, b, year = (int(n) for n in head.split("." if euro else "/"))
    return datetime.date(year, b, a) if euro else datetime.date(year, a, b), rest


def hebcal_line(day, rest, euro):
    return (f"{day.day}.{day.month}.{day.year}" if euro
            else f"{day.month}/{day.day}/{day.year}") + " " + rest


def hdate_head(line):
    """hdate's "Friday, 1 January 2027, ..." or -S's "1.1.2027  ...": the
    date and the rest, with the weekday when the line names it."""
    if "," not in line.split(" ", 1)[0]:
        head, rest = line.split(" ", 1)
        d, m, y = (int(n) for n in head.split("."))
        return datetime.date(y, m, d), rest
    _, day, month, year_and_rest = line.split(" ", 3)
    year, rest = year_and_rest.split(", ", 1)
    return datetime.date(int(year), MONTHS.index(month) + 1, int(day)), rest


def hdate_line(day, rest, short):
    if short:
        return f"{day.day}.{day.month}.{day.year}  {rest}"
    return f"{day:%A}, {day.day} {MONTHS[day.month - 1]} {day.year}, {rest}"


def expect_read_back(r, what, lines, days):
    """Through hebdate -H -: each line read to its day of `days`, or refused
    where that is None (the filter then writes an empty line)."""
    rc, out, err = r.run(["-H", "-"], stdin=("\n".join(lines) + "\n").encode())
    got = [line.split(b" ")[0].decode() for line in out.split(b"\n")[:-1]]
    refused = days.count(None)
    r.expect(what, (rc != 0, got, err.count(b"\n")),
             (refused > 0, [d.isoformat() if d else "" for d in days], refused))


def expect_disagreement(r, what, lines):
    rc, out, err = r.run(["-H", "-"], stdin=("\n".join(lines) + "\n").encode())
    r.expect(what, (rc, out, err.count(b": the dates disagree: ")),
             (1, b"\n" * len(lines), len(lines)))


def check_oracle_lines(r, _):
    hebcal, hdate = oracle("hebcal"), oracle("hdate")
    # hebcal -d as it comes, holidays and Rosh Chodesh among the dates: the
    # dates read back, the other lines refused; every date moved a day
    # refused as disagreeing.
    for year in (2024, 2025):  # 5784 is a leap year, 5785 a common one
        for language in HEBCAL_LANGUAGES:
            for euro in (False, True):
                options = (["--lang", language] if language else []) + (["-e"] if euro else [])
                what = f"hebcal -d {' '.join(options)} {year}"
                everything = output_lines([hebcal, "-d"] + options + [str(year)])
                dates = output_lines([hebcal, "-d", "-h", "-x"] + options + [str(year)])
                heads = [hebcal_head(line, euro) for line in dates]
                day_of = dict(zip(dates, (d for d, _ in heads)))
                r.expect(what + ": a date line each day", (len(day_of), len(heads)),
                         (len(dates), 366 if year == 2024 else 365))
                expect_read_back(r, what, everything, [day_of.get(line) for line in everything])
                moved = [hebcal_line(d + datetime.timedelta(days=1), rest, euro)
                         for d, rest in heads]
                expect_disagreement(r, what + ", moved a day", moved)
    # hdate's lines in English and in Hebrew, with the weekday in Hebrew too,
    # and its short form.
    for options in ([], ["--hebrew"], ["--hebrew", "--yom"], ["-S"], ["-S", "--hebrew"]):
        what = f"hdate -q {' '.join(options)} 2024"
        lines = [line for line in output_lines([hdate, "-q"] + options + ["2024"])
                 if re.match(r"\d+\.\d+\.\d+ |\w+, ", line)]
        heads = [hdate_head(line) for line in lines]
        r.expect(what + ": a line each day", len(heads), 366)
        expect_read_back(r, what, lines, [d for d, _ in heads])
        # Moved a day with its weekday, so that only the dates disagree.
        moved = [hdate_line(d + datetime.timedelta(days=1), rest, "-S" in options)
                 for d, rest in heads]
        expect_disagreement(r, what + ", moved a day", moved)


CHECKS = {
    "oracle_lines": check_oracle_lines,
    "invisible": check_invisible,
    "long_inputs": check_long_inputs,
    "edge_days": check_edge_days,
    "clock_past_32767": check_clock_past_32767,
}


if __name__ == "__main__":
    sys.exit(hebdate_test.main(CHECKS))
