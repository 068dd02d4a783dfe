#!/usr/bin/env python3
"""Runs the built hebdate program and compares what it writes, byte for byte.

usage: hebdate_test.py --program PATH [--emulator PATH] [--empty-module PATH] CHECK...

Expected fields are written as the module's Windows-1255 bytes in hexadecimal;
the UTF-8 expected of the default output comes from Python's own cp1255 codec,
independent of the converter the program uses.
"""
import argparse
import datetime
import fcntl
import os
import pty
import re
import shutil
import subprocess
import struct
import tempfile
import sys
import termios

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
# A --field cell holds the date without the module's leading blanks.
C_22177 = F_22177.replace("20 20 20 20 20 ", "", 1)
ASTERISKS = " ".join(["2A"] * 24)
# Tuesday 23 Adar I 5760: 2000 is a leap year although a century.
F_2000_02_29 = "20 F9 EC E9 F9 E9 20 EB 22 E2 20 E0 E3 F8 2D E0 27 20 E4 27 FA F9 22 F1"
RANGE_NOTE = b"outside the dates the format shows, 1 January 1582 to 29 Tishri 23761"
NOT_A_DATE = b"not a date of the form YYYY-MM-DD, YYYY/M/D or YYYYMMDD"

# (arguments, expected fields in hexadecimal): dates and widths.
FIELD_CASES = [
    (["2020-09-19"], [F_22177]),
    (["2024-03-26"], [F_2024_03_26]),
    (["2000-02-29", "20000229"], [F_2000_02_29, F_2000_02_29]),
    (["2020-9-19", "2020/09/19"], [F_22177, F_22177]),
    # Arguments are trimmed like lines; abbreviated long options.
    ([" 2020-09-19\t", "20200919"], [F_22177, F_22177]),
    (["--wid=9", "2020-09-19", "--", "2024-03-26"], [WIDTHS_22177[8], FIELDS[(23461, 9)]]),
    # Saturday 15 Adar I 5784 in a leap year: full year at 24, the short year
    # at 13 but only the tail at 14, the day numeral cut at 1.
    (["2024-02-24"], [FIELDS[(23430, 24)]]),
    (["-w", "13", "2024-02-24"], [FIELDS[(23430, 13)]]),
    (["--width=14", "2024-02-24"], [FIELDS[(23430, 14)]]),
    (["-w1", "2024-02-24"], [FIELDS[(23430, 1)]]),
    (["-w", "9", "2020-09-19", "2024-03-26"], [WIDTHS_22177[8], FIELDS[(23461, 9)]]),
    # Outside the dates the module shows: the day before 1582-01-01.
    (["1581-12-31", "1582-01-01"],
     [ASTERISKS, FIELDS[(-138061, 24)]]),
    # Day counts go to the module as they are: fractions, the edges, nan, inf.
    (["--days", "22177.9", "-0.5", "-1", "6589335.9", "6589336", "-138061.5", "nan", "-inf"],
     [F_22177,
      FIELDS[(0, 24)],
      FIELDS[(-1, 24)],
      FIELDS[(6589335, 24)],
      ASTERISKS, ASTERISKS, ASTERISKS, ASTERISKS]),
    # The first and last shown days as day counts, each inside.
    (["--days", "-138061", "6589335"], [FIELDS[(-138061, 24)], FIELDS[(6589335, 24)]]),
    # Without validation a wider field is served with more blanks.
    (["--no-validate", "-w", "30", "2020-09-19"], ["20 " * 11 + WIDTHS_22177[18]]),
]

RAW = ["--encoding", "windows-1255"]

# (arguments, standard input, text expected on standard error, exit status).
ERROR_CASES = [
    (["2020-02-30"], None, "hebdate: invalid date '2020-02-30': February 2020 has 29 days", 1),
    (["2021-02-29"], None, "hebdate: invalid date '2021-02-29'", 1),
    (["2020-01-00"], None, "hebdate: invalid date '2020-01-00'\n", 1),
    (["2020-13-01"], None, "hebdate: invalid date '2020-13-01': no month 13", 1),
    (["2020-9/19"], None, '"2020-9/19": not a date of the form YYYY-MM-DD', 1),
    (["15 Nisan 5785"], None, 'hebdate: "15 Nisan 5785" looks like a Hebrew date; use --hebrew', 1),
    (["nisan"], None, 'hebdate: "nisan" looks like a Hebrew date; use --hebrew', 1),
    (["\u05e0\u05d9\u05e1\u05df"], None,
     'hebdate: "\u05e0\u05d9\u05e1\u05df" looks like a Hebrew date; use --hebrew', 1),
    (["22177"], None, '"22177": not a date of the form YYYY-MM-DD', 1),
    (["--days", "12x"], None, 'hebdate: "12x": not a number', 1),
    (["--days", "1e400"], None, '"1e400": outside the range of a double', 1),
    (["1900-02-29"], None, "hebdate: invalid date '1900-02-29': February 1900 has 28 days", 1),
    (["19000229"], None, "invalid date '19000229': February 1900 has 28 days", 1),
    # A width the module refuses is said once, however many inputs follow.
    (["-w", "25", "2020-09-19", "2020-09-20"], None,
     "hebdate: width 25: width above 24 (status 0x80002028); the module takes widths 1 to 24",
     2),
    (["-w", "0", "2020-09-19"], None, "hebdate: width 0: width below 1 (status 0x80002027);", 2),
    (["-w", "-5", "2020-09-19"], None, "width -5: width below 1 (status 0x80002027)", 2),
    (["--hex=1"], None, "hebdate: option --hex takes no value", 2),
    (["-x", "2020-09-19"], None, "hebdate: unknown option -x", 2),
    (["-Hx"], None, "hebdate: unknown option -x", 2),
    (["-w"], None, "option -w needs a value", 2),
    (["--millennium", "25"], None, 'millennium "25": not 1 to 24', 2),
    (["--month", "2026-12", "2020-09-19"], None, "--month takes no inputs", 2),
    (["--month", "2026-12", "--hex"], None, "--month shows fields of width 24 as text", 2),
    (["--month", "--color=sometimes"], None, 'color "sometimes": not always, never or auto', 2),
    (["-M", "2020-09-19"], None, "-M is for --month, -3 and --year", 2),
    (["-3", "--year", "2027"], None, "--year shows a whole year: no --month or -3", 2),
    # --visual reorders for a screen; data keeps its order, whatever the
    # order of the options, and the later of --visual and --logical counts.
    (["--hex", "--visual", "1"], None, "--visual reorders text for a screen: no --hex", 2),
    (["--visual", "--info"], None, "--visual reorders text for a screen: no --hex, --info", 2),
    (["--visual", "--field", "2"], None, "--visual reorders text for a screen", 2),
    (["--field", "2", "--logical", "--visual"], None, "--visual reorders text for a screen", 2),
    (["--html"], None, "--html writes a month view: give --month, -3 or --year", 2),
    (["--html", "2020-09-19"], None, "--html writes a month view", 2),
    (["--html", "--month", "--visual"], None, "--html writes a UTF-8 page in logical order", 2),
    (["--year", "--encoding", "windows-1255", "--html"], None,
     "--html writes a UTF-8 page in logical order, as wide as its window: no --hex, "
     "--encoding, --visual or -c", 2),
    (["--html", "-c", "2", "--year"], None, "--html writes a UTF-8 page in logical order", 2),
    (["-3", "--html", "--hex"], None, "--html writes a UTF-8 page in logical order", 2),
    (["--year", "2027", "2028"], None, "--year takes no inputs besides the year", 2),
    # A month or year that names none is a bad option value, as every other
    # is; one that the format does not show is outside its dates, as an input.
    (["-H", "--year", "5784x"], None, '"5784x": not a year of digits', 2),
    (["--month", "2026-13"], None, 'hebdate: "2026-13": no month 13', 2),
    (["--month", "2026/13"], None, 'hebdate: "2026/13": no month 13', 2),
    (["--month", "2026/3-1"], None, '"2026/3-1": not a month of the form YYYY-MM', 2),
    (["--month", "2026-03-01"], None, '"2026-03-01": not a month of the form YYYY-MM', 2),
    (["--month", "13", "2026"], None, 'hebdate: "13 2026": no month 13', 2),
    (["--month", "Dez", "2026"], None, '"Dez 2026": not a month of the form YYYY-MM', 2),
    (["-y", "26"], None, '"26": not a year of four or five digits', 2),
    (["--month", "5"], None, '"5": not a year of four or five digits', 2),
    (["-H", "--month", "5784-06"], None, "5784 is a leap year, with Adar I and Adar II", 2),
    (["-H", "-3", "--month", "15", "5784"], None, "no month code 15", 2),
    (["-c", "0", "-3"], None, 'columns "0": not a count of months from 1, or auto', 2),
    (["--columns=x", "--year"], None, 'columns "x": not a count of months from 1, or auto', 2),
    (["-3", "--columns", "-1"], None, 'columns "-1": not a count of months from 1, or auto', 2),
    (["-c", "2", "2020-09-19"], None, "-c is for -3 and --year", 2),
    (["-c"], None, "option -c needs a value", 2),
    (["-y", "--year"], None, "hebdate: --year given twice: give one year", 2),
    (["-y", "12", "2026"], None, "--year takes no inputs besides the year", 2),
    (["-H", "--year", "9999999"], None, '"9999999": no such date: the year 9999999 is outside', 1),
    (["--month", "1581-12"], None, '"1581-12": outside the dates the format shows', 1),
    # Past <chrono>'s year 32767: refused, not shown as the year it wraps to.
    (["--month", "70000-01"], None, '"70000-01": outside the dates the format shows', 1),
    (["-3", "--month", "85536-02"], None, '"85536-02": outside the dates the format shows', 1),
    (["--year", "70000"], None, '"70000": outside the dates the format shows', 1),
    (["--hebrew", "--month", "5785-13"], None, "5785 is a common year, with Adar only", 2),
    (["-H", "30 Heshvan 5784"], None,
     "hebdate: invalid date '30 Heshvan 5784': Heshvan 5784 has 29 days", 1),
    (["-H", "1 Adar 5784"], None, "invalid date '1 Adar 5784': 5784 is a leap year", 1),
    (["-H", "Monday 15 Nisan 5785"], None,
     "invalid date 'Monday 15 Nisan 5785': wrong weekday: 15 Nisan 5785 is a Sunday, not a Monday",
     1),
    (["-H", "5785-15-01"], None, "invalid date '5785-15-01': no month code 15", 1),
    (["-H", "15 Nisan"], None, '"15 Nisan": not a Hebrew date', 1),
    (["   "], None, 'hebdate: "   ": empty input', 1),
    (["-w", "12x", "2020-09-19"], None, 'hebdate: width "12x": not a whole number', 2),
    (["-w", "99999999999"], None, 'width "99999999999": outside 32 bits', 2),
    (["--no-validate", "-w", "0"], None, "width 0: without validation", 2),
    (["--width"], None, "option --width needs a value", 2),
    (["--encoding", "latin1"], None, 'encoding "latin1": not utf-8 or windows-1255', 2),
    (["--frob"], None, "hebdate: unknown option --frob", 2),
    (["+%d", "--all-widths"], None, "+FORMAT writes one text a date", 2),
    (["--marks", "x"], None, 'hebdate: marks "x": not ascii or hebrew', 2),
    (["--marks", "hebrew", "2025-04-13"], None, "hebdate: --marks goes with +FORMAT", 2),
    # One +FORMAT, before or after the inputs, as for date.
    (["+%d", "2025-04-13", "+%m"], None, "hebdate: extra operand '+%m'", 2),
    (["2025-04-13", "+%d", "+%m"], None, "hebdate: extra operand '+%m'", 2),
    (["--month", "2026-12", "--month", "2027-01"], None,
     "hebdate: --month given twice: give one month", 2),
    (["--year=2026", "--year"], None, "hebdate: --year given twice: give one year", 2),
    (["--encoding", "cp1255", "+\u2721"], None, "no such character in Windows-1255", 2),
    (["--module", "/nonexistent/qorvelin.so", "2020-09-19"], None,
     "cannot load /nonexistent/qorvelin.so", 3),
    # A path echoed by the system loader, its escape bytes as escapes.
    (["--module", "red\x1b[31mRED\x1b[0m/q.so", "2020-09-19"], None,
     "red\\x1B[31mRED\\x1B[0m/q.so: ", 3),
    (["--module", "", "2020-09-19"], None, 'hebdate: option --module needs a path, not ""', 2),
    (["--he"], None,
     "hebdate: option '--he' is ambiguous; possibilities: '--help' '--hebrew' '--hex' '--header'",
     2),
    (["--mo=2020-01"], None,
     "option '--mo' is ambiguous; possibilities: '--month' '--monday' '--module'", 2),
    (["--millennium", "7", "5"], None, "--millennium goes with --hebrew", 2),
    (["--days", "--millennium", "7", "5"], None, "--millennium goes with --hebrew", 2),
    (["--field", "2", "2020-09-19"], None, "--field converts standard input: no inputs but -", 2),
    (["--field", "0"], None, 'field "0": fields count from 1', 2),
    (["--field", "2", "--delimiter", ",,"], None, 'delimiter ",,": not one character', 2),
    (["--field", "2", "--delimiter", '"'], None, "delimiter", 2),
    (["--field", "2", "--all-widths"], None, "--field writes one field a line", 2),
    # Messages in the output's encoding: with Windows-1255 the input as its
    # bytes, whether it came in UTF-8 or in Windows-1255, and escapes for a
    # character the code page lacks; UTF-8 otherwise.
    (RAW + ["-H", "\u05d8\"\u05d5 \u05e0\u05d9\u05e1\u05e0\u05df"], None,
     'hebdate: "\u05d8"\u05d5 \u05e0\u05d9\u05e1\u05e0\u05df": not a Hebrew date: '
     '"\u05e0\u05d9\u05e1\u05e0\u05df" is not part of one'.encode("cp1255"), 1),
    (RAW + ["-"], "\u05e0\u05d9\u05e1\u05df\n".encode("cp1255"),
     'hebdate: line 1: "\u05e0\u05d9\u05e1\u05df" looks like a Hebrew date'.encode("cp1255"), 1),
    (RAW + ["\u2603\u2019"], None, b'hebdate: "\\xE2\\x98\\x83\x92": not a date', 1),
    (["-"], "\u05e0\u05d9\u05e1\u05df\n".encode("cp1255"),
     'hebdate: line 1: "\u05e0\u05d9\u05e1\u05df" looks like a Hebrew date'.encode(), 1),
] + [
    # Options that contradict each other, in either order.
    (first + second + rest, None, message, 2)
    for one, other, rest, message in [
        (["--days"], ["--hebrew"], ["5"], "--days and --hebrew read inputs in two ways"),
        (["--hex"], ["--encoding", "utf-8"], [], "--hex and --encoding choose the output in two ways"),
        (["--month", "2026-12"], ["--all-widths"], [], "--month shows fields of width 24 as text"),
        (["--month", "2026-12"], ["--hex"], [], "--month shows fields of width 24 as text"),
        (["--month", "2026-12"], ["-w", "9"], [], "--month shows fields of width 24 as text"),
        (["--month", "2026-12"], ["--field", "2"], [], "--month shows fields of width 24 as text"),
        (["--month", "2026-12"], ["--days"], [], "--month shows fields of width 24 as text"),
        (["--append"], [], [], "--delimiter, --append and --header go with --field"),
        (["--header"], ["--days"], [], "--delimiter, --append and --header go with --field"),
        (["--delimiter", ","], [], [], "--delimiter, --append and --header go with --field"),
    ]
    for first, second in ((one, other), (other, one))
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
    # Weeks from Monday; Saturday keeps its brackets.
    (["-M", "--month", "2027-03"], """\
                       March 2027
                אדר-א' - אדר-ב' ה'תשפ"ז
 Mo      Tu      We      Th      Fr     [Sa    ] Su
  1 כ"ב   2 כ"ג   3 כ"ד   4 כ"ה   5 כ"ו [ 6 כ"ז]  7 כ"ח
  8 כ"ט   9 ל'   10 א'   11 ב'   12 ג'  [13 ד' ] 14 ה'
 15 ו'   16 ז'   17 ח'   18 ט'   19 י'  [20 י"א] 21 י"ב
 22 י"ג  23 י"ד  24 ט"ו  25 ט"ז  26 י"ז [27 י"ח] 28 י"ט
 29 כ'   30 כ"א  31 כ"ב
"""),
    # The first day's field has lost the thousands letter; the heading has it.
    (["--month", "2152-3"], """\
                       March 2152
                אדר-א' - אדר-ב' ה'תתקי"ב
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                          1 כ"ד   2 כ"ה   3 כ"ו [ 4 כ"ז]
  5 כ"ח   6 כ"ט   7 ל'    8 א'    9 ב'   10 ג'  [11 ד' ]
 12 ה'   13 ו'   14 ז'   15 ח'   16 ט'   17 י'  [18 י"א]
 19 י"ב  20 י"ג  21 י"ד  22 ט"ו  23 ט"ז  24 י"ז [25 י"ח]
 26 י"ט  27 כ'   28 כ"א  29 כ"ב  30 כ"ג  31 כ"ד
"""),
]

# Months partly in the format's dates: the days in them, and a message.
PARTIAL_MONTH_VIEWS = [
    (["-H", "--month", "Tevet 5342"], """\
                       טבת ה'שמ"ב
                      January 1582
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                                          1 כ"ז [ 2 כ"ח]
  3 כ"ט
""", 'hebdate: "Tevet 5342": the days before 1 January 1582 are outside the dates the format '
     "shows\n"),
    # From the year 23000 the format writes no year numeral: the heading
    # has the year in digits, as the year view has.
    (["-H", "--month", "Tishri 23761"], """\
                       תשרי 23761
               November - December 20000
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                 28 א'   29 ב'   30 ג'    1 ד'  [ 2 ה' ]
  3 ו'    4 ז'    5 ח'    6 ט'    7 י'    8 י"א [ 9 י"ב]
 10 י"ג  11 י"ד  12 ט"ו  13 ט"ז  14 י"ז  15 י"ח [16 י"ט]
 17 כ'   18 כ"א  19 כ"ב  20 כ"ג  21 כ"ד  22 כ"ה [23 כ"ו]
 24 כ"ז  25 כ"ח  26 כ"ט
""", 'hebdate: "Tishri 23761": the days after 29 Tishri 23761 are outside the dates the format '
     "shows\n"),
]

# Months side by side, each as --month shows it alone (in a year, its name
# without the year): (arguments, the months' own arguments, year heading,
# message on standard error).
SIDE_BY_SIDE = [
    (["-3", "--month", "2027-03"], [["--month", "2027-0%d" % m] for m in (2, 3, 4)], None, ""),
    # Shevat, Adar I and Adar II of a leap year, from Monday.
    (["-H", "-3", "-M", "--month", "5784-13"],
     [["-H", "-M", "--month", "5784-%02d" % m] for m in (5, 13, 14)], None, ""),
    (["--year", "2027"], [["--month", "2027-%02d" % m] for m in range(1, 13)],
     ["2027", "\u05d4'\u05ea\u05e9\u05e4\"\u05d6 - \u05d4'\u05ea\u05e9\u05e4\"\u05d7"], ""),
    # A leap year's 13 months, Adar I and Adar II before Nisan.
    (["-H", "--year", "5784"],
     [["-H", "--month", "5784-%02d" % m] for m in (1, 2, 3, 4, 5, 13, 14, 7, 8, 9, 10, 11, 12)],
     ["\u05d4'\u05ea\u05e9\u05e4\"\u05d3", "2023 - 2024"], ""),
    # December 1581 is left out.
    (["-3", "--month", "1582-01"], [["--month", "1582-01"], ["--month", "1582-02"]], None,
     'hebdate: "1582-01": the days before 1 January 1582 are outside the dates the format '
     "shows\n"),
]

# The first and last days the format shows at or near a month's edge: a
# month that holds them is shown whole, with no message; one that reaches
# past them is cut there, and said. (arguments, exit status, message, the
# edge's day in the view: 1 January 1582 is 27 Tevet 5342, and 26 December
# 20000 is 29 Tishri 23761)
FIRST_DAY, LAST_DAY = ' 1 \u05db"\u05d6', '26 \u05db"\u05d8'
MONTH_EDGES = [
    (["--month", "1582-01"], 0, "", FIRST_DAY),
    (["-M", "--month", "1582-1"], 0, "", FIRST_DAY),
    (["-3", "--month", "1582-02"], 0, "", FIRST_DAY),
    (["--year", "1582"], 0, "", FIRST_DAY),
    (["-H", "--month", "Shevat 5342"], 0, "", None),
    (["-H", "-3", "--month", "Shevat 5342"], 1,
     '"Shevat 5342": the days before 1 January 1582 are outside the dates the format shows',
     FIRST_DAY),
    (["--month", "20000-11"], 0, "", None),
    (["-H", "--month", "Elul 23760"], 0, "", None),
    (["--month", "20000-12"], 1,
     '"20000-12": the days after 29 Tishri 23761 are outside the dates the format shows',
     LAST_DAY),
    (["-H", "-3", "--month", "Elul 23760"], 1,
     '"Elul 23760": the days after 29 Tishri 23761 are outside the dates the format shows',
     LAST_DAY),
    (["--year", "20000"], 1,
     '"20000": the days after 29 Tishri 23761 are outside the dates the format shows', LAST_DAY),
]

# A clock past the format's last day (and past <chrono>'s year 32767): every
# view of today is refused before the calendar is asked about it.
FAR_CLOCK = "67556-06-01"
FAR_CLOCK_VIEWS = [["--month"], ["-H", "--month"], ["-3"], ["-H", "-3"], ["--year"],
                   ["-H", "--year"], ["-H", "--month", "tomorrow"]]

LRM = "\u200e"
MARK_ON, MARK_OFF = b"\x1b[7m", b"\x1b[27m"

# Hebrew dates in: (input, expected line after "--hebrew --hex").
HEBREW_CASES = [
    ("1 Tishri 5781", "2020-09-19 22177 " + F_22177),
    ("5784-14-16", "2024-03-26 23461 " + F_2024_03_26),
    ("5784/14/16", "2024-03-26 23461 " + F_2024_03_26),
    ("Tuesday 16 adar-II 5784", "2024-03-26 23461 " + F_2024_03_26),
    # ט"ז אדר-ב' ה'תשפ"ד and שלישי ט״ז אדר-ב׳ תשפ״ד (Hebrew marks, no thousands)
    ("\u05d8\"\u05d6 \u05d0\u05d3\u05e8-\u05d1' \u05d4'\u05ea\u05e9\u05e4\"\u05d3",
     "2024-03-26 23461 " + F_2024_03_26),
    ("\u05e9\u05dc\u05d9\u05e9\u05d9 \u05d8\u05f4\u05d6 \u05d0\u05d3\u05e8-\u05d1\u05f3"
     " \u05ea\u05e9\u05e4\u05f4\u05d3", "2024-03-26 23461 " + F_2024_03_26),
    ("23 Adar I 5760", "2000-02-29 14669 " + F_2000_02_29),
]

# +FORMAT through the program: (arguments, standard input, standard output,
# exit status). The conversions themselves are date_template_test's table.
FORMAT_CASES = [
    (["+%Y-%m-%d|%Od|%OY", "2025-04-13"], None, "5785-07-15|ט\"ו|ה'תשפ\"ה\n".encode(), 0),
    (["-H", "+%-d %EB %Y|%Od ב%B %Oy", "-"], "15 ניסן ה'תשפ\"ה\n5784-14-01\n".encode(),
     "15 Nisan 5785|ט\"ו בניסן תשפ\"ה\n1 Adar II 5784|א' באדר ב' תשפ\"ד\n".encode(), 0),
    # Day counts on standard input take the template too; a date the field
    # does not show is said on standard error, and its line is left empty.
    (["--days", "+%:F %A", "-"], b"23844\n-138062\n22177.5\n",
     "2025-04-13 ראשון\n\n2020-09-19 שבת\n".encode(), 1),
    # A column of a data file, written in its template.
    (["--field", "2", "--delimiter", ",", "+%-d %EB %Y"], b"a,2025-04-13,b\n",
     b"a,15 Nisan 5785,b\n", 0),
    (["--encoding", "windows-1255", "--marks", "hebrew", "+%OY", "--", "2025-04-13"], None,
     "ה\u05f3תשפ\u05f4ה\n".encode("cp1255"), 0),
    (["--hex", "+%Od", "2025-04-13"], None, b"E8 22 E5\n", 0),
    # The +FORMAT after the inputs, or among them, as date takes it; with
    # --days a day count that starts with + is an input.
    (["2025-04-13", "+%F"], None, b"5785-07-15\n", 0),
    (["2025-04-13", "+%F", "2024-03-11"], None, b"5785-07-15\n5784-14-01\n", 0),
    (["--days", "+23844", "+%F %:F"], None, b"5785-07-15 2025-04-13\n", 0),
    (["-H", "5785-07-15", "+%:F"], None, b"2025-04-13\n", 0),
    # An unknown conversion is written as it stands, as date writes it.
    (["+%Q|%:Q|%::d|%Ek|%", "2025-04-13"], None, b"%Q|%:Q|%::d|%Ek|%\n", 0),
]

# The time conversions and the Gregorian %:X against GNU date, which is the
# reference for them: each conversion with each flag and width, on dates at
# the ISO week's and the year's edges and on both sides of a clock change,
# for a date alone (local midnight) and for date-times and instants, under
# zones of every kind of offset.
ORACLE_ZONES = ["Asia/Jerusalem", "UTC", "America/St_Johns", "Asia/Kolkata",
                "Australia/Lord_Howe", "IST-2"]
ORACLE_DATES = ["2025-04-13", "2024-12-30", "2021-01-03", "2000-02-29", "1999-12-31",
                "2024-03-29", "2024-10-27", "1970-01-01", "1960-01-01", "1600-03-01",
                "2026-12-31", "2027-01-01",
                # Date-times and instants, at their own time.
                "2025-04-13 14:05:09", "1985-06-14T23:30:15Z", "@1700000000",
                "2024-10-27 01:30"]


def oracle_conversions():
    """(hebdate's, date's) for each conversion, flag and width."""
    pairs = []
    for flag in ["", "-", "_", "0", "^", "#", "+"]:
        for width in ["", "1", "3", "6", "12"]:
            for c in "aAbBcCdDeFgGhjmquUVwWxyY":
                # date's %-D and %_D unpad the year alone (02/29/0): hebdate
                # pads %D as one text, as %x.
                if c == "D" and flag in ("-", "_"):
                    continue
                pairs.append((f"%{flag}{width}:{c}", f"%{flag}{width}{c}"))
            for c in ["H", "I", "k", "l", "M", "N", "p", "P", "r", "R", "s", "S", "T", "X",
                      "Z", "z", ":z", "::z", ":::z"]:
                pairs.append((f"%{flag}{width}{c}",) * 2)
    return pairs


def check_format_oracle(r, _):
    pairs = oracle_conversions()
    ours = "+" + "|".join(p[0] for p in pairs)
    theirs = "+" + "|".join(p[1] for p in pairs)
    for zone in ORACLE_ZONES:
        env = dict(os.environ, TZ=zone, LC_ALL="C")
        for day in ORACLE_DATES:
            done = subprocess.run(r.prefix + [ours, day], env=env, capture_output=True,
                                  timeout=120)
            wanted = subprocess.run(["date", "-d", day, theirs], env=env, capture_output=True,
                                    check=True).stdout
            got_pieces = done.stdout.rstrip(b"\n").split(b"|")
            wanted_pieces = wanted.rstrip(b"\n").split(b"|")
            r.expect(f"TZ={zone} {day}: status", (done.returncode, done.stderr), (0, b""))
            if len(got_pieces) != len(wanted_pieces):
                r.expect(f"TZ={zone} {day}: pieces", len(got_pieces), len(wanted_pieces))
                continue
            for (conversion, _), got, want in zip(pairs, got_pieces, wanted_pieces):
                r.expect(f"TZ={zone} {day} {conversion}", got, want)


class Runner:
    def __init__(self, program, emulator):
        self.prefix = ([emulator] if emulator else []) + [program]
        self.emulated = bool(emulator)
        self.failures = 0
        # The month views fit COLUMNS when standard output is no terminal, and
        # mark today by TERM and NO_COLOR: each run has them as it sets them.
        self.env = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "NO_COLOR")}

    def run(self, args, stdin=None, env=None):
        done = run_program(self.prefix + args, self.emulated, input=stdin, timeout=120,
                           env=dict(self.env, **(env or {})))
        # Every line ends in LF, messages as fields, on Windows too.
        return done.returncode, done.stdout, done.stderr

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
    rc, out, err = r.run(["--all-widths", "2020-09-19"])
    r.expect("--all-widths", (rc, without_marks(out), err), (0, expected, b""))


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
    # A heading names the date read, never the word typed.
    r.expect("--all-widths of 2020/9/19",
             r.run(["--all-widths", "--hex", " 2020/9/19"])[1].split(b"\n")[0],
             b"2020-09-19, day count 22177")
    before = r.run(["+%:F", "today"])[1].rstrip(b"\n")
    heading = r.run(["--all-widths", "--hex", "today"])[1].split(b", day count ")[0]
    after = r.run(["+%:F", "today"])[1].rstrip(b"\n")
    r.expect("--all-widths of today", heading in (before, after), True)


# Standard input as a filter: (arguments, input, output fields in hexadecimal,
# "" for the empty line of a line that failed, messages, exit status). Every
# line in gives one line out, in order.
STDIN_CASES = [
    (["--hex", "-"], b"2020-09-19\n12x\n\n2024-03-26\r\n  2020-02-30 \n2024-03-26",
     [F_22177, "", "", F_2024_03_26, "", F_2024_03_26],
     b'hebdate: line 2: "12x": ' + NOT_A_DATE + b"\n"
     b'hebdate: line 3: "": empty input\n'
     b"hebdate: line 5: invalid date '  2020-02-30 ': February 2020 has 29 days\n", 1),
    # Day counts, most read in place, with blank and bad lines among them.
    (["--days", "--hex", "-"], b"22177\n\n12x\n \t\n22177\n-\n22177\n",
     [F_22177, "", "", "", F_22177, "", F_22177],
     b'hebdate: line 2: "": empty input\n'
     b'hebdate: line 3: "12x": not a number\n'
     b'hebdate: line 4: " \\t": empty input\n'
     b'hebdate: line 6: "-": not a number\n', 1),
    # A byte-order mark at the start of the stream is dropped, for either reader.
    (["--hex", "-"], b"\xef\xbb\xbf2020-09-19\n2020-09-19\n", [F_22177, F_22177], b"", 0),
    (["--days", "--hex", "-"], b"\xef\xbb\xbf22177\n", [F_22177], b"", 0),
    (["--days", "--hex", "-"], b"\xef\xbb\xbf", [], b"", 0),
    # ... and only there.
    (["--days", "--hex", "-"], b"22177\n\xef\xbb\xbf22177\n", [F_22177, ""],
     b'hebdate: line 2: "\\xEF\\xBB\\xBF22177": not a number\n', 1),
    # What the user typed is quoted whole: a NUL and control bytes as escapes,
    # valid UTF-8 as it is, other text as Windows-1255 (\xE0 is alef).
    (["-"], b"20\x00x\n\x1b[31m\xe0\\\n\xd7\x90\n", ["", "", ""],
     b'hebdate: line 1: "20\\x00x": ' + NOT_A_DATE + b"\n"
     b'hebdate: line 2: "\\x1B[31m\xd7\x90\\\\": ' + NOT_A_DATE + b"\n"
     b'hebdate: line 3: "\xd7\x90": ' + NOT_A_DATE + b"\n", 1),
]


def csv_field(hex_text):
    """A field as a CSV file holds it: quoted, as every field with a gershayim."""
    return b'"' + field_bytes(hex_text).replace(b'"', b'""') + b'"'


# --field: (arguments, input, output, messages, exit status). Every byte but
# the field's stays as it was: quotes, CR LF, a last line without its end.
COLUMN_CASES = [
    (RAW + ["--field", "2", "--delimiter", ",", "--header", "-"],
     b'name,date,n\r\n"Smith, J",2020-09-19,1\r\n"two\r\nlines, ""q""",2024-03-26,2\r\n'
     b"x,bad,3\r\nshort\r\nlast,2020-09-19,",
     b'name,date,n\r\n"Smith, J",' + csv_field(C_22177) + b",1\r\n"
     b'"two\r\nlines, ""q""",' + csv_field(F_2024_03_26) + b",2\r\nx,,3\r\nshort\r\n"
     b"last," + csv_field(C_22177) + b",",
     b'hebdate: line 5: "bad": ' + NOT_A_DATE + b"\n"
     b"hebdate: line 6: no field 2\n", 1),
    # A quoted date, --append with a name for the new column; the byte-order
    # mark a spreadsheet writes is kept, and is not part of the first field.
    (RAW + ["--field", "1", "--delimiter", ",", "--append", "--header"],
     b'\xef\xbb\xbfdate\n" 2020-09-19 "\n',
     b'\xef\xbb\xbfdate,Hebrew date\n" 2020-09-19 ",' + csv_field(C_22177) + b"\n", b"", 0),
    (RAW + ["--field", "1"], b"\xef\xbb\xbf2020-09-19\n", b"\xef\xbb\xbf" + field_bytes(C_22177)
     + b"\n", b"", 0),
    # Tab-separated by default, where the gershayim needs no quotes; the field
    # is converted to UTF-8 and the other bytes are left as they are. A line
    # that is not UTF-8 is said once, at the first, and fails nothing.
    (["--field", "2", "-"], "\u05d0\t2020-09-19\t\xe9\n".encode("utf-8", "surrogateescape")
     + b"\xe9\t2024-03-26\n" + b"\xe0\t2020-09-19\n",
     "\u05d0\t".encode() + utf8_lines([C_22177])[:-1] + "\t\xe9\n".encode() + b"\xe9\t"
     + utf8_lines([F_2024_03_26]) + b"\xe0\t" + utf8_lines([C_22177]),
     b"hebdate: line 2: not UTF-8: the converted fields are written in UTF-8 among the file's "
     b"own bytes; for a Windows-1255 file give --encoding windows-1255\n", 0),
    # ... and not in Windows-1255, or after a refusal, whose status stays.
    (["--field", "2", "--encoding", "windows-1255"], b"\xe0\t2020-09-19\n",
     b"\xe0\t" + field_bytes(C_22177) + b"\n", b"", 0),
    (["--field", "2"], b"\xe0\tx\n\xe0\t2020-09-19\n",
     b"\xe0\t\n\xe0\t" + utf8_lines([C_22177]),
     b"hebdate: line 1: not UTF-8: the converted fields are written in UTF-8 among the file's "
     b"own bytes; for a Windows-1255 file give --encoding windows-1255\n"
     b'hebdate: line 1: "x": ' + NOT_A_DATE + b"\n", 1),
    # An empty or blank cell is missing data: written back as it came, with
    # no message; appended to, it gets an empty field.
    (["--field", "2", "--delimiter", ","], b'a,\nb,  \nc,""\nd," "\ne,\t,f\n',
     b'a,\nb,  \nc,""\nd," "\ne,\t,f\n', b"", 0),
    (["--field", "2", "--delimiter", ",", "--append"], b'b,  \nc,""\n', b'b,  ,\nc,"",\n', b"", 0),
    (["--days", "--hex", "--field=2", "--append"], b"a\t22177\n\t\t\n",
     b"a\t22177\t" + C_22177.encode() + b"\n\t\t\t\n", b"", 0),
    # -w asks for the module's width, blanks and all; +FORMAT has none.
    (["--hex", "--field", "2", "-w", "24"], b"a\t2020-09-19\n",
     b"a\t" + F_22177.encode() + b"\n", b"", 0),
    (["--hex", "--field", "2", "-w", "19"], b"a\t2020-09-19\n",
     b"a\t" + FIELDS[(22177, 19)].encode() + b"\n", b"", 0),
    (["--field", "2", "+%d."], b"a\t2020-09-19\n", b"a\t01.\n", b"", 0),  # 1 Tishri
    # --hex: the hex digits are the field written, and need no quotes; the
    # header's name goes out as it is.
    (["--hex", "--field", "2", "--delimiter", ","], b"a,2020-09-19,b\n",
     b"a," + C_22177.encode() + b",b\n", b"", 0),
    (["--hex", "--field", "1", "--append", "--header"], b"date\n2020-09-19\n",
     b"date\tHebrew date\n2020-09-19\t" + C_22177.encode() + b"\n", b"", 0),
]


def check_field_column(r, _):
    for args, stdin, out, err, status in COLUMN_CASES:
        r.expect(f"{args} with {stdin[:40]!r}", r.run(args, stdin=stdin), (status, out, err))


def check_stdin_bad_line(r, _):
    for args, stdin, fields, err, status in STDIN_CASES:
        r.expect(f"{args} with {stdin[:40]!r}", r.run(args, stdin=stdin),
                 (status, hex_lines(fields) if "--hex" in args else b"\n" * len(fields), err))


def check_stdin_stream(r, _):
    # Enough lines to cross many read and write chunks, after a line of 1 MiB
    # (blanks before a day count), which is read whole.
    count = 200000
    lines = b"".join(b"%d\n" % n for n in range(1, count + 1))
    rc, out, err = r.run(["--days", "--encoding", "windows-1255", "-"],
                         stdin=b" " * (1 << 20) + b"22177\n" + lines)
    r.expect("stream status", (rc, err), (0, b""))
    fields = out.split(b"\n")
    r.expect("stream lines", (len(fields), fields[-1]), (count + 2, b""))
    r.expect("stream fields 22177", (fields[0], fields[22177]), (field_bytes(F_22177),) * 2)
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
    # The lines that fail give empty lines on standard input, nothing as
    # arguments.
    arguments = [line.decode().strip() for line in DAY_COUNT_LINES if line not in (b"", b"-")]
    rc, out, _err = r.run(["--days", "--hex", "--"] + arguments)
    fields = iter(out.split(b"\n"))
    lined_up = b"".join(b"\n" if line in (b"12x", b"", b"-") else next(fields) + b"\n"
                        for line in DAY_COUNT_LINES)
    r.expect("plain day counts, lines as arguments", (lf[0], lf[1], lf[2].count(b"\n")),
             (rc, lined_up, 9))


def check_usage_errors(r, _):
    # The usage errors alone: under Wine, where getopt_long is mingw-w64's.
    check_error_cases(r, [case for case in ERROR_CASES if case[3] == 2])


def check_error_cases(r, cases):
    for case_args, stdin, message, status in cases:
        rc, out, err = r.run(case_args, stdin=stdin)
        # A message given as bytes is in another encoding than UTF-8.
        wanted = message if isinstance(message, bytes) else message.encode()
        # A line of standard input that fails still gives its (empty) line.
        lines = b"" if stdin is None else b"\n" * stdin.count(b"\n")
        r.expect(f"{case_args}", (rc, out, wanted in err and err.count(b"\n") == 1,
                                  err.endswith(b"\n"), b"\r" in err),
                 (status, lines, True, True, False))
        if wanted not in err:
            print(f"  stderr {err!r}")


def check_errors(r, args):
    check_error_cases(r, ERROR_CASES)
    # A bad input among good ones: the others are still written.
    rc, out, err = r.run(["--hex", "2020-02-30", "2020-09-19"])
    r.expect("bad and good arguments", (rc, out), (1, hex_lines([F_22177])))
    # A Gregorian year above 4000 is written, with a hint.
    rc, out, err = r.run(["--hex", "5785-07-15"])
    r.expect("a year above 4000", (rc, out.count(b"\n"), err),
             (0, 1, b'hebdate: "5785-07-15" looks like a Hebrew date; use --hebrew\n'))
    # On standard input it names its line and comes after the fields before it.
    hint_field = out
    done = subprocess.run(r.prefix + ["--hex", "-"], input=b"2020-09-19\n5785-07-15\n2020-09-19\n",
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    r.expect("a year above 4000 on standard input", (done.returncode, done.stdout),
             (0, hex_lines([F_22177]) + b'hebdate: line 2: "5785-07-15" looks like a Hebrew date; '
              b"use --hebrew\n" + hint_field + hex_lines([F_22177])))
    # So is a month of one, in its view; a year of five digits is typed on
    # purpose.
    rc, out, err = r.run(["--month", "5785-07"])
    r.expect("a month above 4000", (rc, b"July 5785" in out.split(b"\n")[0], err),
             (0, True, b'hebdate: "5785-07" looks like a Hebrew date; use --hebrew\n'))
    r.expect("a year of five digits", r.run(["--hex", "19999-12-01"])[::2], (0, b""))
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
    # The module's path as the reports show it: its control bytes as escapes.
    with tempfile.TemporaryDirectory() as top:
        folder = os.path.join(top, "red\x1b[31mRED")
        os.mkdir(folder)
        module = shutil.copy(os.path.join(os.path.dirname(args.program), "qorvelin.so"), folder)
        for option in ["--info", "--version"]:
            rc, out, err = r.run(["--module", module, option])
            r.expect(f"{option} with an escape in the module's path",
                     (rc, b"\x1b" in out, b"red\\x1B[31mRED/qorvelin.so" in out), (0, False, True))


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


def without_marks(out):
    """A month view without its left-to-right marks, which a display does not show."""
    return out.replace(LRM.encode(), b"")


def check_formats(r, _):
    for args, stdin, out, status in FORMAT_CASES:
        rc, got, err = r.run(args, stdin=stdin)
        r.expect(f"{args}", (rc, got, err.count(b"\n")), (status, out, status))


def check_month_views(r, _):
    for args, text in MONTH_VIEWS:
        rc, out, err = r.run(args)
        r.expect(f"{args}", (rc, without_marks(out), err), (0, text.encode(), b""))
    for args, text, message in PARTIAL_MONTH_VIEWS:
        rc, out, err = r.run(args)
        r.expect(f"{args}", (rc, without_marks(out), err), (1, text.encode(), message.encode()))
    # Across a new year from the year 23000: each month with its year in digits.
    rc, out, err = r.run(["--month", "19999-12"])
    r.expect("month view with years in digits",
             (rc, without_marks(out).split(b"\n")[1].strip(), err),
             (0, "\u05d0\u05dc\u05d5\u05dc 23759 - \u05ea\u05e9\u05e8\u05d9 23760".encode(),
              b""))
    # The heading's year from the date, not from a field: in 5912 the fields of
    # Adar I and II have no room for the thousands letter on their long days.
    rc, out, err = r.run(["--month", "2152-03"])
    r.expect("--month 2152-03 heading",
             (rc, out.split(b"\n")[1].replace("\u200e".encode(), b"").strip(), err),
             (0, "\u05d0\u05d3\u05e8-\u05d0' - \u05d0\u05d3\u05e8-\u05d1' "
                 "\u05d4'\u05ea\u05ea\u05e7\u05d9\"\u05d1".encode(), b""))
    # A month written as the date reader reads a date: / for -, one digit.
    for args, same in ((["--month", "2027/3"], MONTH_VIEWS[0][0]),
                       (["--month=2027/03"], MONTH_VIEWS[0][0]),
                       (["-3", "--month", "2027/3"], ["-3", "--month", "2027-03"])):
        r.expect(f"{args}", r.run(args), r.run(same))
    rc, out, err = r.run(["--encoding", "windows-1255"] + MONTH_VIEWS[0][0])
    r.expect("month view in Windows-1255", (rc, out.replace(b"\xfd", b""), err),
             (0, MONTH_VIEWS[0][1].encode("cp1255"), b""))
    for args, status, message, edge in MONTH_EDGES:
        rc, out, err = r.run(args)
        shown = without_marks(out).decode()
        r.expect(f"{args} at the format's edge", (rc, edge is None or edge in shown, err.decode()),
                 (status, True, f"hebdate: {message}\n" if message else ""))
    # "-3" stays a day count with --days.
    r.expect("--days -3", r.run(["--days", "--hex", "-3"]), r.run(["--days", "--hex", "--", "-3"]))


# A Hebrew word or phrase as a bidirectional display turns it round.
HEBREW_RUN = re.compile("[\u05d0-\u05ea](?:[\u05d0-\u05ea\"'/ -]*[\u05d0-\u05ea])?")


def check_bidi(r, _):
    # Through fribidi each Hebrew word is turned and nothing else moves (a
    # Saturday stays under Sa): turned back, every line is as hebdate wrote it.
    fribidi = shutil.which("fribidi")
    r.expect("fribidi, of libfribidi-bin, installed", fribidi is not None, True)
    for args in (MONTH_VIEWS[0][0], ["-3", "-M", "--month", "2026-09"], ["-H", "--year", "5784"],
                 ["--all-widths", "2020-09-19"]):
        rc, out, err = r.run(args)
        if fribidi is None:
            break
        shown = subprocess.run([fribidi, "--nopad", "--nobreak"], input=out, capture_output=True,
                               check=True).stdout.decode()
        turned_back = [HEBREW_RUN.sub(lambda m: m.group(0)[::-1], line).replace(LRM, "")
                       for line in shown.split("\n")]
        r.expect(f"{args} through fribidi", (rc, turned_back, err),
                 (0, without_marks(out).decode().split("\n"), b""))


# (arguments, run on a terminal, today marked): --color as GNU tools take it.
TODAY_MARKS = [
    (["--month", "--color=always"], False, True),
    (["--month", "today", "--color"], False, True),
    (["-3", "--color=yes"], False, True),
    (["--month"], True, True),
    (["--month", "--color=auto"], False, False),
    (["--month", "--color=never"], True, False),
    (["--month", "2100-01", "--color=always"], False, False),
]

# Today fixed by faketime (Debian's faketime): (today, arguments, run on a
# terminal, the view exactly, today's cell in reverse video).
TODAY_VIEWS = [
    ("2027-03-13", ["--month", "--color=always"], False, """\
                       March 2027
                אדר-א' - אדר-ב' ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
          1 כ"ב   2 כ"ג   3 כ"ד   4 כ"ה   5 כ"ו [ 6 כ"ז]
  7 כ"ח   8 כ"ט   9 ל'   10 א'   11 ב'   12 ג'  [\x1b[7m13 ד'\x1b[27m ]
 14 ה'   15 ו'   16 ז'   17 ח'   18 ט'   19 י'  [20 י"א]
 21 י"ב  22 י"ג  23 י"ד  24 ט"ו  25 ט"ז  26 י"ז [27 י"ח]
 28 י"ט  29 כ'   30 כ"א  31 כ"ב
"""),
    # A Sunday that ends its week.
    ("2027-03-07", ["-M", "--month"], True, """\
                       March 2027
                אדר-א' - אדר-ב' ה'תשפ"ז
 Mo      Tu      We      Th      Fr     [Sa    ] Su
  1 כ"ב   2 כ"ג   3 כ"ד   4 כ"ה   5 כ"ו [ 6 כ"ז] \x1b[7m 7 כ"ח\x1b[27m
  8 כ"ט   9 ל'   10 א'   11 ב'   12 ג'  [13 ד' ] 14 ה'
 15 ו'   16 ז'   17 ח'   18 ט'   19 י'  [20 י"א] 21 י"ב
 22 י"ג  23 י"ד  24 ט"ו  25 ט"ז  26 י"ז [27 י"ח] 28 י"ט
 29 כ'   30 כ"א  31 כ"ב
"""),
    # 1 Tevet 5787, after the blanks of the week before it.
    ("2026-12-11", ["-H", "--month", "today", "--color=always"], False, """\
                      טבת ה'תשפ"ז
              December 2026 - January 2027
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                                         \x1b[7m11 א'\x1b[27m  [12 ב' ]
 13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'  [19 ט' ]
 20 י'   21 י"א  22 י"ב  23 י"ג  24 י"ד  25 ט"ו [26 ט"ז]
 27 י"ז  28 י"ח  29 י"ט  30 כ'   31 כ"א   1 כ"ב [ 2 כ"ג]
  3 כ"ד   4 כ"ה   5 כ"ו   6 כ"ז   7 כ"ח   8 כ"ט
"""),
]


# The three months of -3 as the width lays them out, exactly: one a row in 80
# columns (and in any narrower: one month is the least a row holds), two in
# 120, the third under them.
THREE_AT_80 = """\
                     November 2026
                  חשון - כסלו ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
  1 כ"א   2 כ"ב   3 כ"ג   4 כ"ד   5 כ"ה   6 כ"ו [ 7 כ"ז]
  8 כ"ח   9 כ"ט  10 ל'   11 א'   12 ב'   13 ג'  [14 ד' ]
 15 ה'   16 ו'   17 ז'   18 ח'   19 ט'   20 י'  [21 י"א]
 22 י"ב  23 י"ג  24 י"ד  25 ט"ו  26 ט"ז  27 י"ז [28 י"ח]
 29 י"ט  30 כ'

                     December 2026
                   כסלו - טבת ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                  1 כ"א   2 כ"ב   3 כ"ג   4 כ"ד [ 5 כ"ה]
  6 כ"ו   7 כ"ז   8 כ"ח   9 כ"ט  10 ל'   11 א'  [12 ב' ]
 13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'  [19 ט' ]
 20 י'   21 י"א  22 י"ב  23 י"ג  24 י"ד  25 ט"ו [26 ט"ז]
 27 י"ז  28 י"ח  29 י"ט  30 כ'   31 כ"א

                      January 2027
                   טבת - שבט ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                                          1 כ"ב [ 2 כ"ג]
  3 כ"ד   4 כ"ה   5 כ"ו   6 כ"ז   7 כ"ח   8 כ"ט [ 9 א' ]
 10 ב'   11 ג'   12 ד'   13 ה'   14 ו'   15 ז'  [16 ח' ]
 17 ט'   18 י'   19 י"א  20 י"ב  21 י"ג  22 י"ד [23 ט"ו]
 24 ט"ז  25 י"ז  26 י"ח  27 י"ט  28 כ'   29 כ"א [30 כ"ב]
 31 כ"ג
"""
THREE_AT_120 = """\
                     November 2026                                             December 2026
                  חשון - כסלו ה'תשפ"ז                                        כסלו - טבת ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]   Su      Mo      Tu      We      Th      Fr     [Sa    ]
  1 כ"א   2 כ"ב   3 כ"ג   4 כ"ד   5 כ"ה   6 כ"ו [ 7 כ"ז]                    1 כ"א   2 כ"ב   3 כ"ג   4 כ"ד [ 5 כ"ה]
  8 כ"ח   9 כ"ט  10 ל'   11 א'   12 ב'   13 ג'  [14 ד' ]    6 כ"ו   7 כ"ז   8 כ"ח   9 כ"ט  10 ל'   11 א'  [12 ב' ]
 15 ה'   16 ו'   17 ז'   18 ח'   19 ט'   20 י'  [21 י"א]   13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'  [19 ט' ]
 22 י"ב  23 י"ג  24 י"ד  25 ט"ו  26 ט"ז  27 י"ז [28 י"ח]   20 י'   21 י"א  22 י"ב  23 י"ג  24 י"ד  25 ט"ו [26 ט"ז]
 29 י"ט  30 כ'                                             27 י"ז  28 י"ח  29 י"ט  30 כ'   31 כ"א

                      January 2027
                   טבת - שבט ה'תשפ"ז
 Su      Mo      Tu      We      Th      Fr     [Sa    ]
                                          1 כ"ב [ 2 כ"ג]
  3 כ"ד   4 כ"ה   5 כ"ו   6 כ"ז   7 כ"ח   8 כ"ט [ 9 א' ]
 10 ב'   11 ג'   12 ד'   13 ה'   14 ו'   15 ז'  [16 ח' ]
 17 ט'   18 י'   19 י"א  20 י"ב  21 י"ג  22 י"ד [23 ט"ו]
 24 ט"ז  25 י"ז  26 י"ח  27 י"ט  28 כ'   29 כ"א [30 כ"ב]
 31 כ"ג
"""
THREE = ["-3", "--month", "2026-12"]

# Where the width comes from: (the terminal's columns, or None for a pipe,
# environment, arguments, the view). The terminal's first, else COLUMNS, else
# 80, as util-linux's cal(1) finds it; -c over either.
VIEW_WIDTHS = [
    (None, {}, THREE, THREE_AT_80),
    (None, {"COLUMNS": "80"}, THREE, THREE_AT_80),
    (None, {"COLUMNS": "120"}, THREE, THREE_AT_120),
    (None, {"COLUMNS": "60"}, THREE, THREE_AT_80),
    (None, {"COLUMNS": "30"}, THREE, THREE_AT_80),
    (None, {}, ["-c", "2"] + THREE, THREE_AT_120),
    (None, {"COLUMNS": "120"}, ["--columns", "1"] + THREE, THREE_AT_80),
    (None, {"COLUMNS": "120"}, ["--columns=auto"] + THREE, THREE_AT_120),
    (120, {}, THREE, THREE_AT_120),
    (120, {"COLUMNS": "80"}, THREE, THREE_AT_120),
    (80, {"COLUMNS": "120"}, THREE, THREE_AT_80),
    (45, {"COLUMNS": "120"}, THREE, THREE_AT_80),
    (0, {"COLUMNS": "120"}, THREE, THREE_AT_120),  # a terminal that says no width
    (0, {}, THREE, THREE_AT_80),
    (80, {}, ["-c", "2"] + THREE, THREE_AT_120),
]

# cal(1)'s forms of a month or year: (arguments, the same view in hebdate's
# own words).
VIEW_OPERANDS = [
    (["--month", "12", "2026"], ["--month", "2026-12"]),
    (["--month=12", "2026"], ["--month", "2026-12"]),
    (["--month", "1", "2027"], ["--month", "2027-01"]),
    (["--month", "Dec", "2026"], ["--month", "2026-12"]),
    (["--month", "DECEMBER", " 2026 "], ["--month", "2026-12"]),
    (["--month", "12 2026"], ["--month", "2026-12"]),
    (["-3", "12", "2026"], ["-3", "--month", "2026-12"]),
    (["-3", "--month", "12", "2026"], ["-3", "--month", "2026-12"]),
    (["-H", "--month", "7", "5785"], ["-H", "--month", "5785-07"]),
    (["-H", "--month", "Nisan", "5785"], ["-H", "--month", "5785-07"]),
    (["-H", "-3", "14", "5784"], ["-H", "-3", "--month", "5784-14"]),
    # A year alone shows the year, as "cal 2026" does; -y is --year.
    (["--month", "2026"], ["--year", "2026"]),
    (["--month=2026"], ["--year", "2026"]),
    (["-3", "2026"], ["--year", "2026"]),
    (["-M", "-3", "--month", "2026"], ["-M", "--year", "2026"]),
    (["-y", "2026"], ["--year", "2026"]),
    (["-y"], ["--year"]),
    (["-My"], ["-M", "--year"]),
    (["-H", "--month", "5787"], ["-H", "--year", "5787"]),
    (["-H", "-y", "5784"], ["-H", "--year", "5784"]),
]

# A Gregorian year that looks Hebrew, as a date in it does: the view, and a
# hint; a year of five digits is typed on purpose, and with --hebrew it is one.
YEAR_HINT = b'hebdate: "5787" looks like a Hebrew year; use --hebrew\n'
YEAR_HINTS = [
    (["--year", "5787"], YEAR_HINT),
    (["--month", "5787"], YEAR_HINT),
    (["-y", "5787"], YEAR_HINT),
    (["-H", "--year", "5787"], b""),
    (["--year", "4000"], b""),
    (["--year", "10000"], b""),
    (["--month", "12", "5787"], b'hebdate: "12 5787" looks like a Hebrew date; use --hebrew\n'),
]

# --color=auto on a terminal: (TERM, or None for none, NO_COLOR, or None for
# none, arguments, today marked).
TERMINAL_MARKS = [
    ("xterm", None, ["--month"], True),
    ("dumb", None, ["--month"], False),
    ("dumb", None, ["--month", "--color=auto"], False),
    ("dumb", None, ["-3", "--color=always"], True),
    (None, None, ["--month"], True),
    ("xterm", "1", ["--month"], False),
    ("xterm", "1", ["--year", "--color"], True),
    ("xterm", "", ["--month"], True),  # NO_COLOR set to nothing is not set
]


def run_on_terminal(r, args, before=(), env=None, columns=0, term="xterm"):
    """hebdate with its standard output on a pseudo-terminal `columns` wide (0:
    one that says no width) whose TERM is `term`, the variables of `env` set,
    and what it wrote; `before` is a command that starts it."""
    leader, follower = pty.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 40, columns, 0, 0))
    environment = {**r.env, **(env or {}), "TERM": term}
    if term is None:
        del environment["TERM"]
    done = subprocess.run(list(before) + r.prefix + args, stdout=follower, stderr=subprocess.PIPE,
                          timeout=120, env=environment)
    os.close(follower)
    out = b""
    try:
        while chunk := os.read(leader, 65536):
            out += chunk
    except OSError:  # the terminal closed
        pass
    os.close(leader)
    return done.returncode, out.replace(b"\r\n", b"\n"), done.stderr


def check_today_mark(r, _):
    for args, terminal, marked in TODAY_MARKS:
        days = {datetime.date.today()}
        rc, out, err = run_on_terminal(r, args) if terminal else r.run(args)
        days.add(datetime.date.today())  # either, across midnight
        marks = re.findall(re.escape(MARK_ON) + b"(.*?)" + re.escape(MARK_OFF), out)
        wanted = []
        for day in sorted(days):
            # The day's numeral as its field has it: weekday, numeral, month, year.
            numeral = r.run([day.isoformat()])[1].split()[1]
            wanted.append([b"%2d " % day.day + numeral] if marked else [])
        r.expect(f"{args} marks", (rc, marks in wanted, err), (0, True, b""))
        if not marked:
            continue
        plain = without_marks(out.replace(MARK_ON, b"").replace(MARK_OFF, b""))
        views = [(["-3"] if "-3" in args else []) + ["--month", day.strftime("%Y-%m")]
                 for day in sorted(days)]
        r.expect(f"{args} unmarked", plain in [without_marks(r.run(v)[1]) for v in views], True)
    if r.emulated:
        print("note: the views of a fixed today are not run: faketime cannot fix a Windows clock")
        return
    faketime = shutil.which("faketime")
    r.expect("faketime, of Debian's faketime, installed (scripts/install_packages.sh)",
             faketime is not None, True)
    # faketime preloads its library ahead of a sanitized build's run-time, which
    # AddressSanitizer would otherwise refuse.
    env = dict(r.env)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))
    for day, args, terminal, view in TODAY_VIEWS if faketime else []:
        fixed = [faketime, day + " 12:00:00"]
        if terminal:
            rc, out, err = run_on_terminal(r, args, fixed, env)
        else:
            done = subprocess.run(fixed + r.prefix + args, capture_output=True, timeout=120,
                                  env=env)
            rc, out, err = done.returncode, done.stdout, done.stderr
        r.expect(f"{args} on {day}", (rc, without_marks(out), err), (0, view.encode(), b""))
    if not faketime:
        return
    far = [faketime, FAR_CLOCK + " 12:00:00"]
    wrapped = subprocess.run(far + r.prefix + ["+%:F", "today"], capture_output=True,
                             timeout=120, env=env).stdout
    if wrapped.startswith(b"2020-"):
        print(f"note: today on {FAR_CLOCK} is read as {wrapped!r}, a year wrapped at 32767: "
              "the views of that clock are not run")
        return
    for args in FAR_CLOCK_VIEWS:
        done = subprocess.run(far + r.prefix + args, capture_output=True, timeout=120, env=env)
        asked = "tomorrow" if "tomorrow" in args else "today"
        r.expect(f"{args} on {FAR_CLOCK}", (done.returncode, done.stdout, done.stderr.decode()),
                 (1, b"", f'hebdate: "{asked}": outside the dates the format shows, 1 January '
                          "1582 to 29 Tishri 23761 (day counts -138061 to 6589335)\n"))


def month_lines(out):
    return without_marks(out).decode().split("\n")[:-1]


def centred(text, width):
    """`text` centred as the month views centre a heading: the odd column right."""
    return " " * ((width - len(text)) // 2) + text if text else ""


# How many months a row the views hold: (COLUMNS, or None for none set,
# further arguments, months a row). Without -c as many 56-column months and
# 2-column gaps as the width holds, at most three, and at least one however
# narrow; -c's count as given, however wide; -c auto as many as fit.
ACROSS = [
    (None, [], 1), ("80", [], 1), ("113", [], 1), ("114", [], 2), ("120", [], 2),
    ("171", [], 2), ("172", [], 3), ("400", [], 3), ("40", [], 1), ("1", [], 1),
    # COLUMNS that is no count from 1 is not a width.
    ("0", [], 1), ("120x", [], 1), ("-120", [], 1), ("", [], 1),
    ("80", ["-c", "2"], 2), ("400", ["--columns", "1"], 1), ("80", ["--columns=4"], 4),
    ("40", ["-c", "3"], 3), ("400", ["-c", "auto"], 6), ("235", ["-c", "auto"], 4),
]


def check_month_side_by_side(r, _):
    width, gap = 56, 2
    for args, singles, year_heading, message in SIDE_BY_SIDE:
        months = [month_lines(r.run(single)[1]) for single in singles]
        for columns, more, across in ACROSS:
            env = {} if columns is None else {"COLUMNS": columns}
            rc, out, err = r.run(more + args, env=env)
            lines = month_lines(out)
            across = min(across, len(months))
            what = f"COLUMNS={columns} {more + args}"
            in_year = year_heading is not None
            if in_year:  # column for column, over a row of months
                r.expect(f"{what} heading", lines[:3],
                         [centred(line, across * width + (across - 1) * gap)
                          for line in year_heading] + [""])
                lines = lines[3:]
            wanted = []
            for start in range(0, len(months), across):
                if start > 0:
                    wanted.append(None)  # a blank line between rows
                row = months[start:start + across]
                for i in range(max(len(m) for m in row)):
                    cells = [m[i] if i < len(m) else "" for m in row] + [""] * (across - len(row))
                    if in_year and i == 0:  # under the year, each month's name alone
                        cells = [centred(cell.strip().rsplit(" ", 1)[0], width) for cell in cells]
                    wanted.append(cells)
            got = [[line[at:at + width].rstrip()
                    for at in range(0, across * (width + gap), width + gap)] if line else None
                   for line in lines]
            # No line wider than the width, but a month's own 56 columns; or
            # with -c a count, as wide as its row.
            shown_width = int(columns) if (columns or "").isdigit() and int(columns) else 80
            limit = across * (width + gap) - gap if "auto" not in more and more else max(
                shown_width, width)
            r.expect(f"{what}", (rc, got, err.decode(), max(len(line) for line in lines) <= limit),
                     (1 if message else 0, wanted, message, True))


def check_month_widths(r, _):
    for columns, env, args, view in VIEW_WIDTHS:
        what = f"{args} with {env} on " + ("a pipe" if columns is None else f"{columns} columns")
        if columns is not None and r.emulated:
            continue  # a pseudo-terminal is no Windows console
        if columns is None:
            rc, out, err = r.run(args, env=env)
        else:
            rc, out, err = run_on_terminal(r, args + ["--color=never"], env=env, columns=columns)
        r.expect(what, (rc, without_marks(out).decode(), err), (0, view, b""))
    for args, same in VIEW_OPERANDS:
        rc, out, err = r.run(args)
        r.expect(f"{args} as {same}", (rc, out, err), r.run(same))
    # A bare operand stays a date.
    rc, out, err = r.run(["12", "2026"])
    r.expect("12 2026 as dates", (rc, out, err.count(b"not a date")), (1, b"", 2))
    for args, hint in YEAR_HINTS:
        rc, out, err = r.run(args)
        r.expect(f"{args} hint", (rc, out.count(b"\n") > 5, err), (0, True, hint))
    if r.emulated:
        return
    for term, no_color, args, marked in TERMINAL_MARKS:
        env = {} if no_color is None else {"NO_COLOR": no_color}
        rc, out, err = run_on_terminal(r, args, env=env, term=term)
        r.expect(f"{args} with TERM={term} NO_COLOR={no_color}",
                 (rc, MARK_ON in out, err), (0, marked, b""))


def check_write_errors(r, _):
    # Standard output that cannot be written: the system's reason, status 1,
    # for fields as for the texts that need no module call.
    for args in (["--help"], ["--version"], ["--info"], ["2020-09-19"], ["--month", "2026-12"]):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(r.prefix + args, stdout=full, stderr=subprocess.PIPE, timeout=120)
        r.expect(f"{args} >/dev/full", (done.returncode, done.stderr),
                 (1, b"hebdate: write error: No space left on device\n"))
    # The first message flushes the field before it, which fails: the inputs
    # after it are not read, and the failure is said once.
    with open("/dev/full", "wb") as full:
        done = subprocess.run(r.prefix + ["2020-09-19", "2020-02-30", "2020-02-31"], stdout=full,
                              stderr=subprocess.PIPE, timeout=120)
    r.expect("inputs after a failed write", (done.returncode, done.stderr),
             (1, b"hebdate: invalid date '2020-02-30': February 2020 has 29 days\n"
                 b"hebdate: write error: No space left on device\n"))


CHECKS = {
    "hebrew": check_hebrew,
    "formats": check_formats,
    "format_oracle": check_format_oracle,
    "month_views": check_month_views,
    "month_side_by_side": check_month_side_by_side,
    "month_widths": check_month_widths,
    "bidi": check_bidi,
    "today_mark": check_today_mark,
    "write_errors": check_write_errors,
    "usage_errors": check_usage_errors,
    "fields": check_fields,
    "today": check_today,
    "all_widths": check_all_widths,
    "all_widths_utf8": check_all_widths_utf8,
    "stdin_bad_line": check_stdin_bad_line,
    "stdin_stream": check_stdin_stream,
    "stdin_plain_counts": check_stdin_plain_counts,
    "field_column": check_field_column,
    "errors": check_errors,
    "info": check_info,
}


def main(checks=CHECKS):
    """Runs the named checks of `checks` (this driver's, or another's that
    shares its runner)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--empty-module")
    parser.add_argument("--version", default="")
    parser.add_argument("checks", nargs="+", choices=sorted(checks))
    args = parser.parse_args()
    runner = Runner(args.program, args.emulator)
    for name in args.checks:
        checks[name](runner, args)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
