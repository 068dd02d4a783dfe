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


def read_fields(name):
    """The fields of a data file of tests/data, by width from 1."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", name)
    with open(path, encoding="ascii") as f:
        rows = [line.split(":", 1) for line in f if line.strip() and not line.startswith("#")]
    if [int(width) for width, _ in rows] != list(range(1, len(rows) + 1)):
        sys.exit(f"{path}: the widths are not 1, 2, 3, ...")
    return [field.strip() for _, field in rows]


# 2020-09-19 (day count 22177, 1 Tishri 5781) at the widths 1 to 24.
WIDTHS_22177 = read_fields("fields_22177.txt")
F_22177 = WIDTHS_22177[23]
# Tuesday 16 Adar II 5784, width 24: no blanks.
F_2024_03_26 = "F9 EC E9 F9 E9 20 E8 22 E6 20 E0 E3 F8 2D E1 27 20 E4 27 FA F9 F4 22 E3"
ASTERISKS = " ".join(["2A"] * 24)

# (arguments, expected fields in hexadecimal): dates and widths.
FIELD_CASES = [
    (["2020-09-19"], [F_22177]),
    (["2024-03-26"], [F_2024_03_26]),
    # Saturday 15 Adar I 5784 in a leap year: full year at 24, the short year
    # at 13 but only the tail at 14, the day numeral cut at 1.
    (["2024-02-24"], ["20 20 F9 E1 FA 20 E8 22 E5 20 E0 E3 F8 2D E0 27 20 E4 27 FA F9 F4 22 E3"]),
    (["-w", "13", "2024-02-24"], ["E8 22 E5 2F E5 31 27 2F FA F9 F4 22 E3"]),
    (["--width=14", "2024-02-24"], ["E8 22 E5 20 E0 E3 F8 2D E0 27 20 F4 22 E3"]),
    (["-w1", "2024-02-24"], ["E8"]),
    (["-w", "9", "2020-09-19", "2024-03-26"], [WIDTHS_22177[8], "20 E8 22 E6 2F E5 32 27 2F"]),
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
    (["-w", "25", "2020-09-19"], None, "2020-09-19: width 25: 0x80002028: width above 24", 1),
    (["-w", "0", "2020-09-19"], None, "2020-09-19: width 0: 0x80002027: width below 1", 1),
    (["-w", "12x", "2020-09-19"], None, 'hebdate: width "12x": not a whole number', 2),
    (["-w", "99999999999"], None, 'width "99999999999": outside 32 bits', 2),
    (["--no-validate", "-w", "0"], None, "width 0: without validation", 2),
    (["--width"], None, "option --width needs a value", 2),
    (["--encoding", "latin1"], None, 'encoding "latin1": not utf-8 or windows-1255', 2),
    (["--frob"], None, "hebdate: unknown option --frob", 2),
    (["--module", "/nonexistent/qorvelin.so", "2020-09-19"], None,
     "cannot load /nonexistent/qorvelin.so", 3),
]


class Runner:
    def __init__(self, program, emulator):
        self.prefix = ([emulator] if emulator else []) + [program]
        self.failures = 0

    def run(self, args, stdin=None):
        done = subprocess.run(self.prefix + args, input=stdin, capture_output=True, timeout=120)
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
        for form, expected in ((["--hex"], hex_lines), ([], utf8_lines),
                               (["--encoding", "windows-1255"], raw_lines)):
            rc, out, err = r.run(form + args)
            r.expect(f"{form + args}", (rc, out, err), (0, expected(fields), b""))


def check_today(r, _):
    for _attempt in range(2):  # once more if the date changed in between
        before = datetime.date.today().isoformat()
        rc, out, err = r.run(["--hex", "today"])
        if datetime.date.today().isoformat() == before:
            break
    r.expect("today", (rc, out, err), r.run(["--hex", before]))
    r.expect("no input means today", r.run(["--hex"]), (rc, out, err))
    r.expect("today among day counts", r.run(["--hex", "--days"]), (rc, out, err))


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
    rc, out, err = r.run(["--all-widths", "--hex", "--days", "22177.5", "nan"])
    nan_table = widths_table("day count nan", [" ".join(["2A"] * w) for w in range(1, 25)],
                             str.encode)
    r.expect("--all-widths --hex", (rc, out, err), (0, hex_table + b"\n" + nan_table, b""))


def check_stdin_bad_line(r, _):
    lines = b"2020-09-19\n12x\n\n2024-03-26\r\n  2020-02-30 \n2024-03-26"
    rc, out, err = r.run(["--hex", "-"], stdin=lines)
    wanted_err = (b'hebdate: line 2: "12x": not a date of the form YYYY-MM-DD\n'
                  b"hebdate: line 3: empty line\n"
                  b'hebdate: line 5: "2020-02-30": no such date: February 2020 has 29 days\n')
    r.expect("stdin with bad lines", (rc, out, err),
             (1, hex_lines([F_22177, F_2024_03_26, F_2024_03_26]), wanted_err))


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
             (0, hex_lines([WIDTHS_22177[8], ASTERISKS[:26], WIDTHS_22177[8]]), b""))


def check_errors(r, args):
    for case_args, stdin, message, status in ERROR_CASES:
        rc, out, err = r.run(case_args, stdin=stdin)
        text = err.decode(errors="replace")
        r.expect(f"{case_args}", (rc, out, message in text and text.count("\n") == 1),
                 (status, b"", True))
        if message not in text:
            print(f"  stderr {text!r}")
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


CHECKS = {
    "fields": check_fields,
    "today": check_today,
    "all_widths": check_all_widths,
    "all_widths_utf8": check_all_widths_utf8,
    "stdin_bad_line": check_stdin_bad_line,
    "stdin_stream": check_stdin_stream,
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
