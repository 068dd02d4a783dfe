#!/usr/bin/env python3
"""The dates hebdate reads as GNU date -d reads them, through the built
program: date-times in fixed time zones, instants, month names, slash and
dot dates, relative items at a fixed clock, the options -d, -f and
--input-format, and GNU date itself as the reference where it reads the
same text.

usage: hebdate_dates_test.py --program PATH [--emulator PATH] CHECK...

Each input is written with +%:F, the Gregorian date hebdate read. Zones are
given as POSIX TZ strings, which glibc and the Windows C run-time both take,
and on Linux as tzdata names too; the clock is faketime's.
"""
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from program_run import run_program  # noqa: E402
import hebdate_test  # noqa: E402

# A Wednesday afternoon; faketime -f holds the clock there, not a second on.
CLOCK = "2027-01-06 15:00:00"
LATE_CLOCK = "2027-01-06 23:30:00"

# (input, {TZ: the date it names}); one date for every zone where the row
# gives one. EST5EDT has New York's rules, IST-2 is +02:00 the year round.
ZONES = ("UTC0", "EST5EDT", "IST-2")
ZONE_CASES = [
    # A local date-time is its own date, in any zone.
    ("1985-06-14 23:30", "1985-06-14"),
    ("1985-06-14T23:59:59", "1985-06-14"),
    ("1985-06-14 00:00:15.75", "1985-06-14"),
    # An instant is the date the zone shows at it.
    ("1985-06-14T23:30Z", {"UTC0": "1985-06-14", "EST5EDT": "1985-06-14", "IST-2": "1985-06-15"}),
    ("1985-06-14T01:30+03", {"UTC0": "1985-06-13", "EST5EDT": "1985-06-13", "IST-2": "1985-06-14"}),
    ("1985-06-14 01:30 +0300",
     {"UTC0": "1985-06-13", "EST5EDT": "1985-06-13", "IST-2": "1985-06-14"}),
    ("1985-06-14T20:30:00-05:00",
     {"UTC0": "1985-06-15", "EST5EDT": "1985-06-14", "IST-2": "1985-06-15"}),
    ("1985-06-14 23:00 UTC", {"UTC0": "1985-06-14", "EST5EDT": "1985-06-14", "IST-2": "1985-06-15"}),
    ("@1700000000", {"UTC0": "2023-11-14", "EST5EDT": "2023-11-14", "IST-2": "2023-11-15"}),
    ("@1700000000.9", {"UTC0": "2023-11-14", "EST5EDT": "2023-11-14", "IST-2": "2023-11-15"}),
    # Month names, in any case, with a weekday that agrees.
    ("14 Jun 1985", "1985-06-14"),
    ("Jun 14 1985", "1985-06-14"),
    ("June 14, 1985", "1985-06-14"),
    ("14 JUNE 1985", "1985-06-14"),
    ("Fri, 14 Jun 1985", "1985-06-14"),
    ("Jun 14 1985 23:30", "1985-06-14"),
    # The year last: the one reading there is.
    ("06/14/1985", "1985-06-14"),
    ("14/06/1985", "1985-06-14"),
    ("6/6/2025", "2025-06-06"),
    ("14.6.1985", "1985-06-14"),
    ("1.12.2025", "2025-12-01"),
    # After a date: the months first, then the day carried on.
    ("2025-01-31 +1 month", "2025-03-03"),
    ("2024-01-31 +1 month", "2024-03-02"),
    ("2025-03-31 -1 month", "2025-03-03"),
    ("2024-02-29 +1 year", "2025-03-01"),
    ("2025-01-01 1 year ago", "2024-01-01"),
    ("2025-01-01 -2 weeks", "2024-12-18"),
    ("2025-12-31 +1 day", "2026-01-01"),
    ("2025-01-01 +1 fortnight", "2025-01-15"),
    # Hours move the instant, and so the date.
    ("2025-01-01 23:30 +1 hour", "2025-01-02"),
    ("2025-01-01 00:30 30 minutes ago", "2025-01-01"),
    ("2025-01-01 00:30 31 minutes ago", "2024-12-31"),
    ("2025-01-01 +24 hours", "2025-01-02"),
]
# Read by tzdata only, as a zone's history: Linux.
TZDATA_CASES = [
    ("Asia/Jerusalem", "1985-06-14T22:30Z", "1985-06-15"),  # IDT, +03:00
    ("Asia/Jerusalem", "1985-01-14T22:30Z", "1985-01-15"),  # IST, +02:00
    ("Asia/Jerusalem", "1985-01-14T21:30Z", "1985-01-14"),
    ("America/New_York", "2025-03-09T06:59:59Z", "2025-03-09"),
    ("America/New_York", "2025-01-01T04:59Z", "2024-12-31"),
    ("America/New_York", "@-1", "1969-12-31"),
    ("Pacific/Kiritimati", "1994-12-31T09:59Z", "1994-12-30"),  # -10:00, then
    ("Pacific/Kiritimati", "1994-12-31T10:00Z", "1995-01-01"),  # +14:00: the 31st skipped
    ("UTC", "1582-01-02 12:00 +14", "1582-01-01"),  # the format's first day
]
# (TZ, input, the message): refused, with status 1.
REFUSED = [
    # The clocks go from 02:00 to 03:00: there is no 02:30 that day.
    ("EST5EDT", "2025-03-09 02:30",
     "invalid date '2025-03-09 02:30': the local time zone skips 02:30 that day (a change to "
     "daylight-saving time)"),
    ("EST5EDT", "2025-03-09T02:00:00",
     "invalid date '2025-03-09T02:00:00': the local time zone skips 02:00 that day (a change to "
     "daylight-saving time)"),
    ("UTC0", "06/07/2025", '"06/07/2025": month first or day first: 7 June or 6 July 2025; give '
     "--input-format %m/%d/%Y or %d/%m/%Y"),
    ("UTC0", "06/14/85", '"06/14/85": a year of two digits: write it whole, or give '
     "--input-format with %y (%m/%d/%y or %d/%m/%y)"),
    ("UTC0", "14.6.85", '"14.6.85": a year of two digits: write it whole, or give '
     "--input-format with %y (%d.%m.%y)"),
    ("UTC0", "14 Jun 85", '"14 Jun 85": a year of two digits: write it whole, or give '
     "--input-format with %y (%d %b %y)"),
    ("UTC0", "Thu, 14 Jun 1985",
     "invalid date 'Thu, 14 Jun 1985': wrong weekday: 14 June 1985 is a Friday, not a Thursday"),
    ("UTC0", "31 Feb 2025", "invalid date '31 Feb 2025': February 2025 has 28 days"),
    ("UTC0", "2025-02-29 10:00", "invalid date '2025-02-29 10:00': February 2025 has 28 days"),
    ("UTC0", "02/30/2025", '"02/30/2025": not a date of the form M/D/YYYY, D/M/YYYY or D.M.YYYY'),
    ("UTC0", "1985-06-14 24:00", '"1985-06-14 24:00": not a time of the form HH:MM[:SS], with Z, '
     "+HH, +HHMM or +HH:MM after it"),
    ("UTC0", "1985-06-14 10:60", '"1985-06-14 10:60": not a time of the form HH:MM[:SS], with Z, '
     "+HH, +HHMM or +HH:MM after it"),
    ("UTC0", "2025-01-01 friday",
     '"2025-01-01 friday": a weekday goes without a date: "next friday", "last monday"'),
    ("UTC0", "3 parsecs ago",
     '"3 parsecs ago": not a date of the form YYYY-MM-DD, YYYY/M/D or YYYYMMDD'),
]

# At CLOCK (a Wednesday, 15:00) in Jerusalem: (input, the date).
CLOCK_CASES = [
    ("now", "2027-01-06"),
    ("today", "2027-01-06"),
    ("tomorrow", "2027-01-07"),
    ("yesterday", "2027-01-05"),
    ("3 days ago", "2027-01-03"),
    ("+1 day", "2027-01-07"),
    ("-3 days", "2027-01-03"),
    ("2 weeks", "2027-01-20"),
    ("next week", "2027-01-13"),
    ("last month", "2026-12-06"),
    ("last year", "2026-01-06"),
    ("fortnight ago", "2026-12-23"),
    ("day", "2027-01-07"),
    ("yesterday 3 days", "2027-01-08"),
    ("next friday", "2027-01-08"),
    ("last friday", "2027-01-01"),
    ("friday", "2027-01-08"),
    ("Wednesday", "2027-01-06"),  # today is one
    ("next wed", "2027-01-13"),
    ("last wednesday", "2026-12-30"),
    ("tuesday next week", "2027-01-19"),
    ("9 hours", "2027-01-07"),  # past midnight
    ("8 hours", "2027-01-06"),
    ("16 hours ago", "2027-01-05"),
]
LATE_CLOCK_CASES = [
    ("now", "2027-01-06"),
    ("1 hour", "2027-01-07"),
    ("now +31 minutes", "2027-01-07"),
    ("tomorrow", "2027-01-07"),
    ("29 minutes", "2027-01-06"),
]

# Read by hebdate, not by GNU date (or read otherwise, on purpose).
NOT_FOR_THE_ORACLE = {"14/06/1985", "14.6.1985", "1.12.2025",
                      # date takes the +1 after a time as a zone
                      "2025-01-01 23:30 +1 hour", "2025-01-01 00:30 30 minutes ago",
                      "2025-01-01 00:30 31 minutes ago"}


def run(r, args, tz, clock=None, stdin=None, cwd=None):
    env = dict(r.env, TZ=tz)
    # faketime preloads its library ahead of a sanitized build's run-time,
    # which AddressSanitizer would otherwise refuse.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))
    prefix = ["faketime", "-f", clock] if clock else []
    # Absolute: some checks run in a folder of their own.
    program = [os.path.abspath(p) if os.path.exists(p) else p for p in r.prefix]
    done = run_program(prefix + program + args, r.emulated, input=stdin, env=env, cwd=cwd,
                       timeout=120)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def expect_dates(r, what, rows, tz, clock=None):
    # One run for the rows, each through -d.
    args = ["+%:F"]
    for text, _ in rows:
        args += ["-d", text]
    wanted = "".join(date + "\n" for _, date in rows)
    r.expect(what, run(r, args, tz, clock), (0, wanted, ""))


def zone_rows(tz):
    rows = []
    for text, dates in ZONE_CASES:
        date = dates if isinstance(dates, str) else dates.get(tz)
        if date is not None:
            rows.append((text, date))
    return rows


def check_zones(r, _):
    for tz in ZONES:
        expect_dates(r, f"TZ={tz}", zone_rows(tz), tz)
    if not r.emulated:
        for tz, text, date in TZDATA_CASES:
            expect_dates(r, f"TZ={tz} {text}", [(text, date)], tz)


def check_refused(r, _):
    for tz, text, message in REFUSED:
        r.expect(f"TZ={tz} {text}", run(r, ["-d", text], tz),
                 (1, "", f"hebdate: {message}\n"))


def check_clock(r, _):
    if shutil.which("faketime") is None:
        print("note: no faketime: the clock is not moved")
        return
    expect_dates(r, f"at {CLOCK}", CLOCK_CASES, "Asia/Jerusalem", CLOCK)
    expect_dates(r, f"at {LATE_CLOCK}", LATE_CLOCK_CASES, "Asia/Jerusalem", LATE_CLOCK)
    # As operands too, where they do not start with +; and through a line.
    r.expect("operands", run(r, ["+%:F", "-3 days", "next friday"], "Asia/Jerusalem", CLOCK),
             (0, "2027-01-03\n2027-01-08\n", ""))
    r.expect("lines", run(r, ["+%:F", "-"], "Asia/Jerusalem", CLOCK, b"3 days ago\n+1 week\n"),
             (0, "2027-01-03\n2027-01-13\n", ""))


def gnu_date(text, tz, clock=None):
    prefix = ["faketime", "-f", clock] if clock else []
    done = subprocess.run(prefix + ["date", "-d", text, "+%F"], capture_output=True,
                          env=dict(os.environ, TZ=tz, LC_ALL="C"), timeout=60)
    return done.stdout.decode().strip() if done.returncode == 0 else None


def check_gnu_date(r, _):
    # GNU date's reading is the reference for every row it reads the same way.
    if shutil.which("date") is None or shutil.which("faketime") is None:
        print("note: no date or faketime: no reference")
        return
    cases = [(tz, None, text) for tz in ZONES + ("Asia/Jerusalem", "America/New_York")
             for text, _ in ZONE_CASES]
    cases += [(tz, None, text) for tz, text, _ in TZDATA_CASES]
    cases += [("Asia/Jerusalem", clock, text) for clock, rows in
              ((CLOCK, CLOCK_CASES), (LATE_CLOCK, LATE_CLOCK_CASES)) for text, _ in rows]
    compared = 0
    for tz, clock, text in cases:
        if text in NOT_FOR_THE_ORACLE:
            continue
        reference = gnu_date(text, tz, clock)
        r.expect(f"date -d {text!r} read it", reference is not None, True)
        if reference is None:
            continue
        rc, out, err = run(r, ["+%:F", "-d", text], tz, clock)
        r.expect(f"TZ={tz} {text!r} as date -d reads it", (rc, out, err),
                 (0, reference + "\n", ""))
        compared += 1
    # And the gaps date refuses, hebdate refuses too.
    for tz, text in (("America/New_York", "2025-03-09 02:30"), ("Asia/Jerusalem", "2025-03-28 02:30"),
                     ("EST5EDT", "2025-03-09 02:30")):
        r.expect(f"date -d {text!r} refused in {tz}", gnu_date(text, tz), None)
        r.expect(f"hebdate {text!r} refused in {tz}", run(r, ["-d", text], tz)[0], 1)
    print(f"note: {compared} inputs read as date -d reads them")


def check_options(r, _):
    usage = [
        (["-d", "2025-01-01", "-f", "dates.txt"], "-d and -f give the inputs in two ways: give one"),
        (["-d", "2025-01-01", "2025-01-02"], "extra operand '2025-01-02' (-d gives the inputs)"),
        (["-f", "dates.txt", "2025-01-02"], "extra operand '2025-01-02' (-f gives the inputs)"),
        (["--field", "2", "-d", "2025-01-01"], "--field converts a file or standard input: no -d"),
        (["-H", "3 days ago"], '"3 days ago": relative dates go without --hebrew'),
        (["-H", "-d", "next friday"], '"next friday": relative dates go without --hebrew'),
        (["--input-format", "%d/%m/%Y", "-H", "5785-01-01"],
         "--input-format reads Gregorian dates: no --days or --hebrew"),
        (["--input-format", "%d/%m/%Y", "--days", "1"],
         "--input-format reads Gregorian dates: no --days or --hebrew"),
        (["--month", "-d", "2025-01"], "--month takes no inputs besides the month"),
    ]
    for args, message in usage:
        r.expect(f"{args}", run(r, args, "UTC0"),
                 (2, "", f"hebdate: {message} (hebdate --help lists the options)\n"))
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "dates.txt"), "w") as f:
            f.write("2025-01-31\n14 Jun 1985\n\n06/14/1985 +1 day\n")
        with open(os.path.join(folder, "dates.csv"), "w") as f:
            f.write("a,14/06/1985,b\nc,,d\n")
        read = "2025-01-31\n1985-06-14\n\n1985-06-15\n"
        empty = 'hebdate: line 3: "": empty input\n'
        r.expect("-f FILE", run(r, ["+%:F", "-f", "dates.txt"], "UTC0", cwd=folder),
                 (1, read, empty))
        with open(os.path.join(folder, "dates.txt"), "rb") as f:
            r.expect("-f -", run(r, ["+%:F", "--file=-"], "UTC0", stdin=f.read(), cwd=folder),
                     (1, read, empty))
        r.expect("-f with --field", run(r, ["+%:F", "-f", "dates.csv", "--field", "2",
                                            "--delimiter", ","], "UTC0", cwd=folder),
                 (0, "a,1985-06-14,b\nc,,d\n", ""))
        r.expect("a file named as an input", run(r, ["dates.txt"], "UTC0", cwd=folder),
                 (1, "", 'hebdate: "dates.txt": not a date of the form YYYY-MM-DD, YYYY/M/D or '
                  "YYYYMMDD; to read the dates in the file, use -f 'dates.txt'\n"))
        rc, out, err = run(r, ["-f", "missing.txt"], "UTC0", cwd=folder)
        r.expect("-f of no file", (rc, out, err.startswith("hebdate: cannot read 'missing.txt': ")),
                 (1, "", True))
    # A line of relative items with --hebrew is refused where it comes.
    r.expect("-H on a line", run(r, ["-H", "-"], "UTC0", stdin=b"3 days ago\n"),
             (1, "\n", 'hebdate: line 1: "3 days ago": relative dates go without --hebrew\n'))
    # -d's text is a date whatever it starts with; "-" too.
    r.expect("-d -", run(r, ["-d", "-"], "UTC0"),
             (1, "", 'hebdate: "-": not a date of the form YYYY-MM-DD, YYYY/M/D or YYYYMMDD\n'))
    r.expect("--date=", run(r, ["+%:F", "--date=2025-01-31 +1 month"], "UTC0"),
             (0, "2025-03-03\n", ""))


def check_input_format(r, _):
    cases = [
        (["--input-format", "%d/%m/%Y", "06/07/2025"], "2025-07-06\n"),
        (["--input-format=%m/%d/%Y", "06/07/2025"], "2025-06-07\n"),
        (["--input-format", "%d.%m.%y", "14.6.85"], "1985-06-14\n"),
        (["--input-format", "%Y%m%d %H%M %z", "19850614 0130 +0300"], "1985-06-13\n"),
        (["--input-format", "%d %B %Y", "-d", "14 june 1985"], "1985-06-14\n"),
    ]
    for args, wanted in cases:
        r.expect(f"{args}", run(r, ["+%:F"] + args, "UTC0"), (0, wanted, ""))
    # Lines and fields the same way; a text of another form is refused.
    r.expect("lines", run(r, ["+%:F", "--input-format", "%d/%m/%Y", "-"], "UTC0",
                          stdin=b"06/07/2025\n2025-07-06\n"),
             (1, "2025-07-06\n\n",
              "hebdate: line 2: \"2025-07-06\": not a date of the --input-format '%d/%m/%Y'\n"))
    r.expect("--field", run(r, ["+%:F", "--input-format", "%d/%m/%Y", "--field", "1"], "UTC0",
                            stdin=b"06/07/2025\tx\n"),
             (0, "2025-07-06\tx\n", ""))


# +FORMAT's conversions of the time, for the instant read.
TIME_FORMAT = "+%H %I %k %l %M %S %p %T %R %r %s %z %:z %::z %:::z"
TIME_CASES = [
    ("UTC0", "1985-06-14T23:30:15+03:00",
     "20 08 20  8 30 15 PM 20:30:15 20:30 08:30:15 PM 487629015 +0000 +00:00 +00:00:00 +00"),
    # A plain date is local midnight.
    ("EST5EDT", "1985-06-14",
     "00 12  0 12 00 00 AM 00:00:00 00:00 12:00:00 AM 487569600 -0400 -04:00 -04:00:00 -04"),
    ("EST5EDT", "1985-01-14 12:05",
     "12 12 12 12 05 00 PM 12:05:00 12:05 12:05:00 PM 474570300 -0500 -05:00 -05:00:00 -05"),
    ("IST-2", "@1700000000",
     "00 12  0 12 13 20 AM 00:13:20 00:13 12:13:20 AM 1700000000 +0200 +02:00 +02:00:00 +02"),
    ("UTC0", "2025-01-01 23:30 +1 hour",
     "00 12  0 12 30 00 AM 00:30:00 00:30 12:30:00 AM 1735777800 +0000 +00:00 +00:00:00 +00"),
]


def check_times(r, _):
    for tz, text, wanted in TIME_CASES:
        r.expect(f"TZ={tz} {text}", run(r, [TIME_FORMAT, "-d", text], tz), (0, wanted + "\n", ""))
    # The zone's name, where the C library names it as tzdata does.
    if not r.emulated:
        r.expect("%Z", run(r, ["+%Z %Z", "-d", "1985-06-14", "-d", "1985-01-14T12:00Z"],
                           "America/New_York"), (0, "EDT EDT\nEST EST\n", ""))


def check_gnu_date_times(r, _):
    # The local time, the offset and the zone of each instant as GNU date
    # shows them, in zones with daylight-saving time and of half hours.
    if shutil.which("date") is None or shutil.which("faketime") is None:
        print("note: no date or faketime: no reference")
        return
    time_format = TIME_FORMAT + " %Z"
    texts = [text for text, _ in ZONE_CASES if text not in NOT_FOR_THE_ORACLE]
    cases = [(tz, None, text) for tz in ("Asia/Jerusalem", "America/New_York", "Asia/Kolkata")
             for text in texts]
    cases += [("Asia/Jerusalem", CLOCK, text) for text, _ in CLOCK_CASES]
    for tz, clock, text in cases:
        prefix = ["faketime", "-f", clock] if clock else []
        reference = subprocess.run(prefix + ["date", "-d", text, time_format], capture_output=True,
                                   env=dict(os.environ, TZ=tz, LC_ALL="C"), timeout=60)
        r.expect(f"TZ={tz} {text!r} {time_format} as date writes it",
                 run(r, [time_format, "-d", text], tz, clock),
                 (0, reference.stdout.decode(), ""))


def sweep_inputs(count):
    """Dates and times of 1901-2037 in each written form, and relative items
    after them, drawn with random.Random(25); local times between 04:00 and
    22:59, away from the hours where zones change their clocks."""
    generator = random.Random(25)
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
              "Dec"]
    texts = []
    for _ in range(count):
        day = datetime.date(1901, 1, 1) + datetime.timedelta(days=generator.randrange(49000))
        h, m, s = generator.randrange(4, 23), generator.randrange(60), generator.randrange(60)
        offset = generator.choice(["Z", "+03", "-0500", "+05:30", "-09:30", "+14:00"])
        form = generator.randrange(8)
        if form == 0:
            texts.append(f"{day.isoformat()} {h:02d}:{m:02d}:{s:02d}")
        elif form == 1:
            texts.append(f"{day.isoformat()}T{h:02d}:{m:02d}{offset}")
        elif form == 2:
            stamp = datetime.datetime(day.year, day.month, day.day, h, m, s,
                                      tzinfo=datetime.timezone.utc).timestamp()
            texts.append(f"@{int(stamp)}")
        elif form == 3:
            texts.append(f"{day.day} {months[day.month - 1]} {day.year}")
        elif form == 4:
            texts.append(f"{months[day.month - 1]} {day.day} {day.year} {h:02d}:{m:02d}")
        elif form == 5:
            unit = generator.choice(["days", "weeks", "months", "years"])
            texts.append(f"{day.isoformat()} {generator.choice('+-')}{generator.randrange(1, 40)} "
                         f"{unit}")
        elif form == 6:
            texts.append(f"{day.isoformat()} {generator.randrange(1, 40)} months ago")
        else:
            texts.append(f"{day.month:02d}/{day.day:02d}/{day.year}" if day.day > 12 else
                         f"{day.isoformat()}T{h:02d}:{m:02d}:{s:02d}{offset}")
    return texts


def check_gnu_date_sweep(r, _):
    # Many texts through -f, one line each, against date -f over the same
    # file, in zones with daylight-saving time, of half hours and of 14 hours.
    if shutil.which("date") is None:
        print("note: no date: no reference")
        return
    texts = sweep_inputs(600)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "dates.txt")
        with open(path, "w") as f:
            f.write("".join(t + "\n" for t in texts))
        for tz in ("Asia/Jerusalem", "America/New_York", "Australia/Lord_Howe",
                   "Pacific/Kiritimati", "UTC"):
            reference = subprocess.run(["date", "-f", path, "+%F %T %z"], capture_output=True,
                                       env=dict(os.environ, TZ=tz, LC_ALL="C"), timeout=60)
            r.expect(f"date -f reads the sweep in {tz}", reference.stderr, b"")
            rc, out, err = run(r, ["+%:F %T %z", "-f", "dates.txt"], tz, cwd=folder)
            for text, got, wanted in zip(texts, out.split("\n"), reference.stdout.decode().split("\n")):
                r.expect(f"TZ={tz} {text!r} as date -f reads it", got, wanted)
            r.expect(f"TZ={tz}: every line", (rc, err, out.count("\n")), (0, "", len(texts)))
    print(f"note: {len(texts)} texts read as date -f reads them, in each of 5 zones")


CHECKS = {
    "zones": check_zones,
    "refused": check_refused,
    "clock": check_clock,
    "gnu_date": check_gnu_date,
    "options": check_options,
    "input_format": check_input_format,
    "times": check_times,
    "gnu_date_times": check_gnu_date_times,
    "gnu_date_sweep": check_gnu_date_sweep,
}


if __name__ == "__main__":
    sys.exit(hebdate_test.main(CHECKS))
