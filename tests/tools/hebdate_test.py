#!/usr/bin/env python3
"""Runs the built hebdate program and compares what it writes, byte for byte.

usage: hebdate_test.py --program PATH [--emulator PATH] [--empty-module PATH] CHECK...

Expected fields are written as the module's Windows-1255 bytes in hexadecimal;
the UTF-8 expected of the default output comes from Python's own cp1255 codec,
independent of the converter the program uses.
"""
import argparse
import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from program_run import run_program  # noqa: E402


def read_fields():
    """tests/data/fields.txt: {(day count, width): field}."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fields.txt")
    with open(path, encoding="ascii") as f:
        rows = [line.split(":", 1) for line in f if line.strip() and not line.startswith("#")]
    return {tuple(int(n) for n in key.split()): field.strip() for key, field in rows}


FIELDS = read_fields()
# 2020-09-19 (day count 22177, 1 Tishri 5781) at the widths 1 to 24.
WIDTHS_22177 = [FIELDS[(22177, width)] for width in range(1, 25)]
F_22177 = WIDTHS_22177[23]
# Tuesday 16 Adar II 5784, width 24: no blanks.
F_2024_03_26 = FIELDS[(23461, 24)]
ASTERISKS = " ".join(["2A"] * 24)
# Tuesday 23 Adar I 5760: 2000 is a leap year although a century.
F_2000_02_29 = "20 F9 EC E9 F9 E9 20 EB 22 E2 20 E0 E3 F8 2D E0 27 20 E4 27 FA F9 22 F1"
RANGE_NOTE = b"outside the dates the format shows, 1 January 1582 to 29 Tishri 23761"

# (arguments, expected fields in hexadecimal): dates and widths.
FIELD_CASES = [
    (["2020-09-19"], [F_22177]),
    (["2024-03-26"], [F_2024_03_26]),
    (["2000-02-29", "20000229"], [F_2000_02_29, F_2000_02_29]),
    # Arguments are trimmed like lines; abbreviated long options.
    ([" 2020-09-19\t", "20200919"], [F_22177, F_22177]),
    (["--wid=9", "2020-09-19", "--", "2024-03-26"], [WIDTHS_22177[8], FIELDS[(23461, 9)]]),
    # Saturday 15 Adar I 5784 in a leap year: full year at 24, the short year
    # at 13 but only the tail at 14, the day numeral cut at 1.
    (["2024-02-24"], [FIELDS[(23430, 24)]]),
    (["-w", "13", "2024-02-24"], ["E8 22 E5 2F E5 31 27 2F FA F9 F4 22 E3"]),
    (["--width=14", "2024-02-24"], [FIELDS[(23430, 14)]]),
    (["-w1", "2024-02-24"], ["E8"]),
    (["-w", "9", "2020-09-19", "2024-03-26"], [WIDTHS_22177[8], FIELDS[(23461, 9)]]),
    # Outside the dates the module shows: the day before 1582-01-01.
    (["1581-12-31", "1582-01-01"],
     [ASTERISKS, "20 20 20 20 20 20 F9 F9 E9 20 EB 22 E6 20 E8 E1 FA 20 E4 27 F9 EE 22 E1"]),
    # Day counts go to the module as they are: fractions, the edges, nan, inf.
    (["--days", "22177.9", "-0.5", "-1", "6589335.9", "6589336", "-138061.5", "nan", "-inf"],
     [F_22177,
      "20 20 20 20 20 20 20 F9 F9 E9 20 E0 27 20 E8 E1 FA 20 E4 27 FA F9 22 EB",
      "20 20 20 20 E7 EE E9 F9 E9 20 EC 27 20 EB F1 EC E5 20 E4 27 FA F9 22 EB",
      "20 20 20 20 20 20 20 20 20 20 F9 EC E9 F9 E9 20 EB 22 E8 20 FA F9 F8 E9",
      ASTERISKS, ASTERISKS, ASTERISKS, ASTERISKS]),
    # Without validation a wider field is served with more blanks.
    (["--no-validate", "-w", "30", "2020-09-19"], ["20 " * 11 + WIDTHS_22177[18]]),
]

# (arguments, standard input, text expected on standard error, exit status).
ERROR_CASES = [
    (["2020-02-30"], None, 'hebdate: "2020-02-30": no such date: February 2020 has 29 days', 1),
    (["2021-02-29"], None, 'hebdate: "2021-02-29": no such date', 1),
    (["2020-13-01"], None, 'hebdate: "2020-13-01": no month 13', 1),
    (["2020-9-19"], None, '"2020-9-19": not a date of the form YYYY-MM-DD', 1),
    (["22177"], None, '"22177": not a date of the form YYYY-MM-DD', 1),
    (["--days", "12x"], None, 'hebdate: "12x": not a number', 1),
    (["--days", "1e400"], None, '"1e400": outside the range of a double', 1),
    (["1900-02-29"], None, 'hebdate: "1900-02-29": no such date: February 1900 has 28 days', 1),
    (["19000229"], None, '"19000229": no such date: February 1900 has 28 days', 1),
    # A width the module refuses is said once, however many inputs follow.
    (["-w", "25", "2020-09-19", "2020-09-20"], None,
     "hebdate: width 25: 0x80002028: width above 24; the module takes widths 1 to 24", 2),
    (["-w", "0", "2020-09-19"], None, "width 0: 0x80002027: width below 1", 2),
    (["-w", "-5", "2020-09-19"], None, "width -5: 0x80002027: width below 1", 2),
    (["--hex=1"], None, "hebdate: option --hex takes no value", 2),
    (["-x", "2020-09-19"], None, "hebdate: unknown option -x", 2),
    (["-Hx"], None, "hebdate: unknown option -x", 2),
    (["-w"], None, "option -w needs a value", 2),
    (["--millennium", "25"], None, 'millennium "25": not 1 to 24', 2),
    (["--month", "2026-12", "2020-09-19"], None, "--month takes no inputs", 2),
    (["--month", "2026-12", "--hex"], None, "--month shows fields of width 24 as text", 2),
    (["--month", "2026-13"], None, 'hebdate: "2026-13": no month 13', 1),
    (["--month", "1581-12"], None, '"1581-12": outside the dates the format shows', 1),
    (["--hebrew", "--month", "5785-13"], None, "5785 is a common year, with Adar only", 1),
    (["-H", "30 Heshvan 5784"], None,
     'hebdate: "30 Heshvan 5784": no such date: Heshvan 5784 has 29 days', 1),
    (["-H", "1 Adar 5784"], None, '"1 Adar 5784": no such date: 5784 is a leap year', 1),
    (["-H", "Monday 15 Nisan 5785"], None,
     '"Monday 15 Nisan 5785": wrong weekday: 15 Nisan 5785 is a Sunday, not a Monday', 1),
    (["-H", "5785-15-01"], None, '"5785-15-01": no month code 15', 1),
    (["-H", "15 Nisan"], None, '"15 Nisan": not a Hebrew date', 1),
    (["   "], None, '"": empty input', 1),
    (["-w", "12x", "2020-09-19"], None, 'hebdate: width "12x": not a whole number', 2),
    (["-w", "99999999999"], None, 'width "99999999999": outside 32 bits', 2),
    (["--no-validate", "-w", "0"], None, "width 0: without validation", 2),
    (["--width"], None, "option --width needs a value", 2),
    (["--encoding", "latin1"], None, 'encoding "latin1": not utf-8 or windows-1255', 2),
    (["--frob"], None, "hebdate: unknown option --frob", 2),
    (["--module", "/nonexistent/qorvelin.so", "2020-09-19"], None,
     "cannot load /nonexistent/qorvelin.so", 3),
]

# Month views, exactly: Adar I and Adar II in one Gregorian month, a month
# across two Hebrew months, a month with a Hebrew new year, and a Hebrew month.
MONTH_VIEWS = [
    (["--month", "2027-03"], """\
                       March 2027
                אדר-א' - אדר-ב' ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
          1 כ"ב   2 כ"ג   3 כ"ד   4 כ"ה   5 כ"ו [ 6 כ"ז]
  7 כ"ח   8 כ"ט   9 ל'   10 א'   11 ב'   12 ג'  [13 ד' ]
 14 ה'   15 ו'   16 ז'   17 ח'   18 ט'   19 י'  [20 י"א]
 21 י"ב  22 י"ג  23 י"ד  24 ט"ו  25 ט"ז  26 י"ז [27 י"ח]
 28 י"ט  29 כ'   30 כ"א  31 כ"ב
"""),
    (["--month", "2026-12"], """\
                     December 2026
                   כסלו - טבת ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                  1 כ"א   2 כ"ב   3 כ"ג   4 כ"ד [ 5 כ"ה]
  6 כ"ו   7 כ"ז   8 כ"ח   9 כ"ט  10 ל'   11 א'  [12 ב' ]
 13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'  [19 ט' ]
 20 י'   21 י"א  22 י"ב  23 י"ג  24 י"ד  25 ט"ו [26 ט"ז]
 27 י"ז  28 י"ח  29 י"ט  30 כ'   31 כ"א
"""),
    (["--month", "2026-09"], """\
                     September 2026
              אלול ה'תשפ"ו - תשרי ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                  1 י"ט   2 כ'    3 כ"א   4 כ"ב [ 5 כ"ג]
  6 כ"ד   7 כ"ה   8 כ"ו   9 כ"ז  10 כ"ח  11 כ"ט [12 א' ]
 13 ב'   14 ג'   15 ד'   16 ה'   17 ו'   18 ז'  [19 ח' ]
 20 ט'   21 י'   22 י"א  23 י"ב  24 י"ג  25 י"ד [26 ט"ו]
 27 ט"ז  28 י"ז  29 י"ח  30 י"ט
"""),
    (["--hebrew", "--month", "5787-04"], """\
                      טבת ה'תשפ"ז
              December 2026 - January 2027
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                                         11 א'  [12 ב' ]
 13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'  [19 ט' ]
 20 י'   21 י"א  22 י"ב  23 י"ג  24 י"ד  25 ט"ו [26 ט"ז]
 27 י"ז  28 י"ח  29 י"ט  30 כ'   31 כ"א   1 כ"ב [ 2 כ"ג]
  3 כ"ד   4 כ"ה   5 כ"ו   6 כ"ז   7 כ"ח   8 כ"ט
"""),
]

# Hebrew dates in: (input, expected line after "--hebrew --hex").
HEBREW_CASES = [
    ("1 Tishri 5781", "2020-09-19 22177 " + F_22177),
    ("5784-14-16", "2024-03-26 23461 " + F_2024_03_26),
    ("Tuesday 16 adar-II 5784", "2024-03-26 23461 " + F_2024_03_26),
    # ט"ז אדר-ב' ה'תשפ"ד and שלישי ט״ז אדר-ב׳ תשפ״ד (Hebrew marks, no thousands)
    ("\u05d8\"\u05d6 \u05d0\u05d3\u05e8-\u05d1' \u05d4'\u05ea\u05e9\u05e4\"\u05d3",
     "2024-03-26 23461 " + F_2024_03_26),
    ("\u05e9\u05dc\u05d9\u05e9\u05d9 \u05d8\u05f4\u05d6 \u05d0\u05d3\u05e8-\u05d1\u05f3"
     " \u05ea\u05e9\u05e4\u05f4\u05d3", "2024-03-26 23461 " + F_2024_03_26),
    ("23 Adar I 5760", "2000-02-29 14669 " + F_2000_02_29),
]


class Runner:
    def __init__(self, program, emulator):
        self.prefix = ([emulator] if emulator else []) + [program]
        self.emulated = bool(emulator)
        self.failures = 0

    def run(self, args, stdin=None):
        done = run_program(self.prefix + args, self.emulated, input=stdin, timeout=120)
        # Messages are text: on Windows their lines end in CR LF.
        return done.returncode, done.stdout, done.stderr.replace(b"\r\n", b"\n")

    def expect(self, what, got, wanted):
        if got != wanted:
            self.failures += 1
            print(f"FAIL {what}\n  got    {got!r}\n  wanted {wanted!r}")


def field_bytes(hex_text):
    return bytes.fromhex(hex_text)


def hex_lines(fields):
    return "".join(f + "\n" for f in fields).encode()


def utf8_lines(fields):
    return b"".join(field_bytes(f).decode("cp1255").encode() + b"\n" for f in fields)


def raw_lines(fields):
    return b"".join(field_bytes(f) + b"\n" for f in fields)


def check_fields(r, _):
    for args, fields in FIELD_CASES:
        # A field of asterisks comes with a note on standard error, and status 1.
        notes = fields.count(ASTERISKS)
        for form, expected in ((["--hex"], hex_lines), ([], utf8_lines),
                               (["--encoding", "windows-1255"], raw_lines)):
            rc, out, err = r.run(form + args)
            r.expect(f"{form + args}", (rc, out, err.count(RANGE_NOTE), err.count(b"\n")),
                     (1 if notes else 0, expected(fields), notes, notes))


def check_today(r, _):
    for _attempt in range(2):  # once more if the date changed in between
        before = datetime.date.today().isoformat()
        rc, out, err = r.run(["--hex", "today"])
        if datetime.date.today().isoformat() == before:
            break
    r.expect("today", (rc, out, err), r.run(["--hex", before]))
    r.expect("no input means today", r.run(["--hex"]), (rc, out, err))
    r.expect("today among day counts", r.run(["--hex", "--days"]), (rc, out, err))
    for word, offset in (("yesterday", -1), ("tomorrow", 1)):
        for _attempt in range(2):
            day = (datetime.date.today() + datetime.timedelta(days=offset)).isoformat()
            got = r.run(["--hex", word])
            if (datetime.date.today() + datetime.timedelta(days=offset)).isoformat() == day:
                break
        r.expect(word, got, r.run(["--hex", day]))


def widths_table(heading, fields, encode):
    lines = [heading.encode()]
    for width, field in enumerate(fields, start=1):
        lines.append(b"%2d |" % width + encode(field) + b"|")
    return b"\n".join(lines) + b"\n"


def check_all_widths_utf8(r, _):
    expected = widths_table("2020-09-19, day count 22177", WIDTHS_22177,
                            lambda f: field_bytes(f).decode("cp1255").encode())
    r.expect("--all-widths", r.run(["--all-widths", "2020-09-19"]), (0, expected, b""))


def check_all_widths(r, args):
    check_all_widths_utf8(r, args)
    hex_table = widths_table("day count 22177.5", WIDTHS_22177, str.encode)
    r.expect("--all-widths --hex of a date",
             r.run(["--all-widths", "--hex", "2020-09-19"]),
             (0, widths_table("2020-09-19, day count 22177", WIDTHS_22177, str.encode), b""))
    rc, out, err = r.run(["--all-widths", "--hex", "--days", "22177.5", "nan"])
    nan_table = widths_table("day count nan", [" ".join(["2A"] * w) for w in range(1, 25)],
                             str.encode)
    r.expect("--all-widths --hex", (rc, out, err.count(RANGE_NOTE), err.count(b"\n")),
             (1, hex_table + b"\n" + nan_table, 1, 1))


def check_stdin_bad_line(r, _):
    lines = b"2020-09-19\n12x\n\n2024-03-26\r\n  2020-02-30 \n2024-03-26"
    rc, out, err = r.run(["--hex", "-"], stdin=lines)
    wanted_err = (b'hebdate: line 2: "12x": not a date of the form YYYY-MM-DD or YYYYMMDD\n'
                  b"hebdate: line 3: empty line\n"
                  b'hebdate: line 5: "2020-02-30": no such date: February 2020 has 29 days\n')
    r.expect("stdin with bad lines", (rc, out, err),
             (1, hex_lines([F_22177, F_2024_03_26, F_2024_03_26]), wanted_err))
    # What the user typed is quoted whole: a NUL, control bytes and bytes that
    # are not UTF-8 as escapes, valid UTF-8 as it is.
    rc, out, err = r.run(["-"], stdin=b"20\x00x\n\x1b[31m\xe0\\\n\xd7\x90\n")
    r.expect("quoted input", (rc, out, err), (1, b"", (
        b'hebdate: line 1: "20\\x00x": not a date of the form YYYY-MM-DD or YYYYMMDD\n'
        b'hebdate: line 2: "\\x1B[31m\\xE0\\\\": not a date of the form YYYY-MM-DD or YYYYMMDD\n'
        b'hebdate: line 3: "\xd7\x90": not a date of the form YYYY-MM-DD or YYYYMMDD\n')))


def check_stdin_stream(r, _):
    # Enough lines to cross many read and write chunks, and a line longer
    # than the reader holds, which is skipped whole.
    count = 200000
    lines = b"".join(b"%d\n" % n for n in range(1, count + 1))
    rc, out, err = r.run(["--days", "--encoding", "windows-1255", "-"],
                         stdin=b"x" * 70000 + b"\n" + lines)
    r.expect("stream status", (rc, err), (1, b"hebdate: line 1: line too long\n"))
    fields = out.split(b"\n")
    r.expect("stream lines", (len(fields), fields[-1]), (count + 1, b""))
    r.expect("stream field 22177", fields[22176], field_bytes(F_22177))
    rc, out, err = r.run(["--days", "--hex", "-", "-w", "9", "22177"], stdin=b"22177\n1e9")
    r.expect("stdin among arguments", (rc, out, err),
             (1, hex_lines([WIDTHS_22177[8], ASTERISKS[:26], WIDTHS_22177[8]]),
              b'hebdate: line 2: "1e9": ' + RANGE_NOTE + b" (day counts -138061 to 6589335),"
              b" so the field is asterisks\n"))


# Day counts of every kind a line may hold: the plain ones are read in place,
# the others by the general parser.
DAY_COUNT_LINES = [b"22177", b"-0", b"0022177", b"+22177", b" 22177", b"22177\t", b"-138061",
                   b"-138062", b"6589335", b"6589336", b"999999999999999", b"1000000000000000",
                   b"-1000000000000000", b"22177.5", b"1e3", b"12x", b"", b"-", b"nan", b"22177"]


def check_stdin_plain_counts(r, _):
    # With CR LF every line takes the general way; with LF alone the plain ones
    # do not, and nothing may differ. The same inputs as arguments give the
    # same fields.
    lf = r.run(["--days", "--hex", "-"], stdin=b"\n".join(DAY_COUNT_LINES) + b"\n")
    r.expect("plain day counts, LF as CR LF", lf,
             r.run(["--days", "--hex", "-"], stdin=b"\r\n".join(DAY_COUNT_LINES) + b"\r\n"))
    arguments = [line.decode().strip() for line in DAY_COUNT_LINES if line not in (b"", b"-")]
    rc, out, _err = r.run(["--days", "--hex", "--"] + arguments)
    r.expect("plain day counts, lines as arguments", (lf[0], lf[1], lf[2].count(b"\n")),
             (rc, out, 9))


def check_usage_errors(r, _):
    # The usage errors alone: under Wine, where getopt_long is mingw-w64's.
    check_error_cases(r, [case for case in ERROR_CASES if case[3] == 2])


def check_error_cases(r, cases):
    for case_args, stdin, message, status in cases:
        rc, out, err = r.run(case_args, stdin=stdin)
        text = err.decode(errors="replace")
        r.expect(f"{case_args}", (rc, out, message in text and text.count("\n") == 1),
                 (status, b"", True))
        if message not in text:
            print(f"  stderr {text!r}")


def check_errors(r, args):
    check_error_cases(r, ERROR_CASES)
    # A bad input among good ones: the others are still written.
    rc, out, err = r.run(["--hex", "2020-02-30", "2020-09-19"])
    r.expect("bad and good arguments", (rc, out), (1, hex_lines([F_22177])))
    rc, out, err = r.run(["--module", args.empty_module, "2020-09-19"])
    r.expect("module without exports", (rc, out, b"no export mcn_main" in err), (3, b"", True))


def check_info(r, args):
    rc, out, err = r.run(["--info"])
    text = out.decode()
    for line in ['  name             "HEBDATE"', "  name length      7", "  greatest width   24",
                 '  name             "qorvelin"', '  short release    "1.00"',
                 "version record (tkvercn1, answered 0)", '   5                    "base"',
                 "  18-26                 null"]:
        r.expect(f"--info shows {line!r}", line in text.split("\n"), True)
    r.expect("--info status", (rc, err), (0, b""))
    rc, out, err = r.run(["--version"])
    r.expect("--version", (rc, out.split(b"\n")[0], out.split(b"\n")[1][:20]),
             (0, b"hebdate " + args.version.encode(), b"module qorvelin 1.00"))
    rc, out, err = r.run(["--help"])
    r.expect("--help", (rc, out.startswith(b"Usage: hebdate"), err), (0, True, b""))


def check_hebrew(r, _):
    lines = "".join(text + "\n" for text, _ in HEBREW_CASES).encode()
    wanted = "".join(line + "\n" for _, line in HEBREW_CASES).encode()
    r.expect("Hebrew dates in", r.run(["--hebrew", "--hex", "-"], stdin=lines), (0, wanted, b""))
    # The module's own Windows-1255 bytes read back too.
    rc, out, err = r.run(["--hebrew", "--hex", "-"], stdin=field_bytes(F_2024_03_26) + b"\n")
    r.expect("Windows-1255 in", (rc, out, err), (0, wanted.split(b"\n")[1] + b"\n", b""))
    # A table's heading names the date in ASCII, whatever the input's letters.
    rc, out, err = r.run(["-H", "--hex", "--all-widths", "5784-14-16"])
    r.expect("Hebrew table heading", (rc, out.split(b"\n")[0], out.split(b"\n")[24], err),
             (0, b"16 Adar II 5784, 2024-03-26, day count 23461", b"24 |" + F_2024_03_26.encode() + b"|",
              b""))
    # A year without its thousands letter, in another millennium.
    rc, out, err = r.run(["-H", "--millennium", "7", "1 \u05ea\u05e9\u05e8\u05d9 \u05ea'"])
    r.expect("--millennium 7", (rc, out.split(b" ")[:2], err), (0, [b"2639-09-21", b"248263"], b""))


def check_month_views(r, _):
    for args, text in MONTH_VIEWS:
        r.expect(f"{args}", r.run(args), (0, text.encode(), b""))
    # From the year 23000 the format writes no year: the heading has months only.
    rc, out, err = r.run(["--month", "19999-12"])
    r.expect("month view without a year", (rc, out.split(b"\n")[1].strip(), err),
             (0, "\u05d0\u05dc\u05d5\u05dc - \u05ea\u05e9\u05e8\u05d9".encode(), b""))
    rc, out, err = r.run(["--encoding", "windows-1255"] + MONTH_VIEWS[0][0])
    r.expect("month view in Windows-1255", (rc, out, err),
             (0, MONTH_VIEWS[0][1].encode("cp1255"), b""))


def check_write_errors(r, _):
    # Standard output that cannot be written: the system's reason, status 1,
    # for fields as for the texts that need no module call.
    for args in (["--help"], ["--version"], ["--info"], ["2020-09-19"], ["--month", "2026-12"]):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(r.prefix + args, stdout=full, stderr=subprocess.PIPE, timeout=120)
        r.expect(f"{args} >/dev/full", (done.returncode, done.stderr),
                 (1, b"hebdate: write error: No space left on device\n"))


CHECKS = {
    "hebrew": check_hebrew,
    "month_views": check_month_views,
    "write_errors": check_write_errors,
    "usage_errors": check_usage_errors,
    "fields": check_fields,
    "today": check_today,
    "all_widths": check_all_widths,
    "all_widths_utf8": check_all_widths_utf8,
    "stdin_bad_line": check_stdin_bad_line,
    "stdin_stream": check_stdin_stream,
    "stdin_plain_counts": check_stdin_plain_counts,
    "errors": check_errors,
    "info": check_info,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--empty-module")
    parser.add_argument("--version", default="")
    parser.add_argument("checks", nargs="+", choices=sorted(CHECKS))
    args = parser.parse_args()
    runner = Runner(args.program, args.emulator)
    for name in args.checks:
        CHECKS[name](runner, args)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
