#!/usr/bin/env python3
"""hebdate's filter on hostile input: a quote that never closes, a line
larger than memory, a delimiter outside ASCII, and the hint a stream of
Hebrew-looking Gregorian dates gives.

usage: filter_faults_test.py --program PATH
"""
import argparse
import resource
import subprocess
import sys

# A quote that never closes, opening in each place a field can be: the
# field converted (2), one before it and one after it; each after a record
# that converts and on its third line, so the line named is the opening one.
GOOD = b"a,2020-09-19,z\n"
UNCLOSED = [
    b'a,"2020-09-19\nb,2020-09-20\n',
    b'"x,2020-09-19\nb,2020-09-20,c\n',
    b'a,2020-09-19,"z\nb,2020-09-20\n',
    b'a,2020-09-19,"z\r\nb,""2020-09-20\r\n',  # CR LF, and a doubled quote inside
    b'a,2020-09-19,"z',  # no line end at all
]


class Runner:
    def __init__(self, program):
        self.program = program
        self.failures = 0

    def run(self, args, stdin, **options):
        return subprocess.run([self.program] + args, input=stdin, capture_output=True, **options)

    def expect(self, what, got, wanted):
        if got != wanted:
            self.failures += 1
            print(f"FAIL {what}\n  got    {got!r}\n  wanted {wanted!r}")


def check_unclosed_quotes(r):
    converted = r.run(["--field", "2", "--delimiter", ","], GOOD * 2).stdout.split(b"\n")[0] + b"\n"
    for tail in UNCLOSED:
        done = r.run(["--field", "2", "--delimiter", ","], GOOD * 2 + tail)
        opened = 3
        r.expect(f"unclosed quote in {tail!r}", (done.returncode, done.stdout, done.stderr),
                 (1, converted * 2 + tail,
                  b"hebdate: line %d: a quote opens a field here and never closes; "
                  b"the rest is written as it came\n" % opened))
    # Where the quote opens on a later line of a record that is still open.
    record = b'a,"x\ny",2020-09-19,"z\nq\n'
    done = r.run(["--field", "3", "--delimiter", ","], record)
    r.expect("unclosed quote on the second line of a record",
             (done.returncode, done.stdout, done.stderr),
             (1, record, b"hebdate: line 2: a quote opens a field here and never closes; "
              b"the rest is written as it came\n"))


def check_delimiter_outside_ascii(r):
    for delimiter in (b"\x80", b"\xd7", b"\xff"):
        done = r.run([b"--field", b"2", b"--delimiter", delimiter], b"a\xd72020-09-19\xd7z\n")
        r.expect(f"delimiter {delimiter!r}", (done.returncode, done.stdout,
                 b"not an ASCII character" in done.stderr), (2, b"", True))


def check_line_larger_than_memory(r):
    limit = 256 << 20

    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    probe = r.run(["--version"], b"", preexec_fn=limited)
    if probe.returncode != 0:
        print("note: the program cannot start in 256 MiB of address space "
              "(a sanitizer build); no memory row")
        return
    before = b"2020-09-19\n"
    stdin = before + b"x" * (200 << 20) + b"\n2020-09-20\n"
    done = r.run(["--hex", "-"], stdin, preexec_fn=limited)
    first = r.run(["--hex", "-"], before).stdout
    r.expect("a line larger than memory", (done.returncode, done.stdout, done.stderr),
             (1, first, b"hebdate: line 2: the line is larger than the memory there is to "
              b"read it in\n"))


def check_hint_once(r):
    lines = b"5785-07-15\n2020-09-19\n5785-07-16\n5785-07-17\n"
    done = r.run(["-"], lines)
    r.expect("a stream's hint", (done.returncode, done.stdout.count(b"\n"), done.stderr),
             (0, 4, b'hebdate: line 1: "5785-07-15" looks like a Hebrew date; use --hebrew\n'
              b"hebdate: 3 lines were dates of the Gregorian years 4001 to 9999, where Hebrew "
              b"dates typed without --hebrew land; the first that reads as one is named before\n"))
    done = r.run(["5785-07-15", "5785-07-16"], b"")
    r.expect("each argument's hint", done.stderr.count(b"looks like a Hebrew date"), 2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    r = Runner(args.program)
    check_unclosed_quotes(r)
    check_delimiter_outside_ascii(r)
    check_line_larger_than_memory(r)
    check_hint_once(r)
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
