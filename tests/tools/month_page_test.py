#!/usr/bin/env python3
"""hebdate --html in a real browser: Debian's Chromium, headless.

usage: month_page_test.py --program HEBDATE [--chromium PATH]

For each view below the page is loaded and measured, on a screen and as
printed on landscape A4 and US Letter:
  - every day's cell sits in the column headed by its date's weekday;
  - its Gregorian day and Hebrew numeral are those of the text view of the
    same months (hebdate without --html), month by month, day by day;
  - no text reaches outside its cell, heading or weekday heading;
  - Hebrew text is lang="he" and right to left, and the page of --hebrew is
    as a whole;
  - the page has no script and asks for nothing but itself;
  - a year prints on one landscape page of A4 and one of US Letter;
  - today is the one marked cell (under faketime), and with --color=never
    none is.
Exit status 77 (a skip) only when no browser can be driven here.
"""
import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import chromium_page
except ImportError as missing:  # python3-websocket not installed
    print(f"SKIP: no DevTools client: {missing} (Debian package python3-websocket)")
    sys.exit(77)

SKIP = 77
LRM = "\u200e"
# (options, the page's leading calendar is Hebrew)
VIEWS = [
    (["--month", "2026-12"], False),
    (["-3", "-M", "--month", "2026-09"], False),
    (["--year", "2026"], False),
    (["-H", "--month", "5787-04"], True),
    (["-H", "-3", "-M", "--month", "5787-01"], True),
    (["-H", "--year", "5784"], True),  # a leap year: 13 months
]
LATIN_WEEKDAYS = ["Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"]
HEBREW_WEEKDAYS = ["ראשון", "שני", "שלישי", "רביעי", "חמישי", "ששי", "שבת"]  # Friday with one yod, as the format writes it
# Landscape pages less the print style's 8 mm margins, in CSS pixels (96 a
# inch); (name, width, height) of the paper in inches, portrait.
MARGIN = 8 / 25.4
PAPERS = [("A4", 210 / 25.4, 297 / 25.4), ("US Letter", 8.5, 11.0)]
SCREEN = (1400, 1000)
SLACK = 0.5  # pixels of rounding between the boxes the browser reports

MEASURE = r"""(() => {
  const box = e => { const r = e.getBoundingClientRect();
    return {left: r.left, right: r.right, top: r.top, bottom: r.bottom}; };
  const ink = e => { const r = document.createRange(); r.selectNodeContents(e); return box(r); };
  const language = e => { const l = e.closest('[lang]'); return l ? l.lang : ''; };
  const text = e => ({text: e.textContent, box: box(e), ink: ink(e), lang: language(e),
                      dir: getComputedStyle(e).direction, cls: e.className});
  return {
    lang: document.documentElement.lang,
    dir: getComputedStyle(document.documentElement).direction,
    scripts: document.querySelectorAll('script, link, img, iframe, object, embed').length
             + document.querySelectorAll('[onload], [onclick]').length,
    bottom: document.documentElement.scrollHeight,
    width: document.documentElement.scrollWidth,
    headings: [...document.querySelectorAll('h1, header p')].map(text),
    months: [...document.querySelectorAll('section')].map(s => ({
      headings: [...s.querySelectorAll('h2 span')].map(text),
      columns: [...s.querySelectorAll('th')].map(text),
      days: [...s.querySelectorAll('td.day')].map(td => ({
        date: td.dataset.date, today: td.classList.contains('today'), box: box(td),
        parts: [...td.querySelectorAll('span')].map(text)})),
    })),
  };
})()"""


class checker:
    def __init__(self):
        self.failures = 0

    def expect(self, what, got, wanted):
        if got != wanted:
            self.failures += 1
            print(f"FAIL {what}\n  got:    {got!r}\n  wanted: {wanted!r}")


def run(program, arguments, faketime=None):
    command = [program] + arguments
    environment = None
    if faketime:
        # faketime's library goes ahead of a sanitized build's run-time,
        # which AddressSanitizer must then be told to allow.
        command = ["faketime", faketime] + command
        environment = dict(os.environ)
        environment["ASAN_OPTIONS"] = ":".join(filter(None, [environment.get("ASAN_OPTIONS"),
                                                             "verify_asan_link_order=0"]))
    done = subprocess.run(command, capture_output=True, check=True, env=environment)
    return done.stdout.decode()


def text_view_months(text):
    """Each month of the text view as (Gregorian day, Hebrew numeral) pairs,
    in order: each day's cell starts with a mark, and a month is 58 columns
    of a row of blocks, whose rows start at a line of weekday headings."""
    months = {}
    row = -1
    for line in text.split("\n"):
        if "Su" in line and "Mo" in line:
            row += 1
            continue
        column = 0
        i = 0
        while i < len(line):
            if line[i] == LRM:
                end = line.find(LRM, i + 1)
                cell = line[i + 1:end if end != -1 else len(line)]
                found = re.fullmatch(r"[ \[]\s*(\d+) ([^\s\]]+)\s*\]?\s*", cell)
                if found:
                    key = (row, column // 58)
                    months.setdefault(key, []).append((found.group(1), found.group(2)))
                i += 1
                continue
            column += 1
            i += 1
    return [months[key] for key in sorted(months)]


def inside(inner, outer):
    return (inner["left"] >= outer["left"] - SLACK and inner["right"] <= outer["right"] + SLACK
            and inner["top"] >= outer["top"] - SLACK and inner["bottom"] <= outer["bottom"] + SLACK)


def check_layout(c, where, measured, hebrew_page):
    weekdays = HEBREW_WEEKDAYS if hebrew_page else LATIN_WEEKDAYS
    for m, month in enumerate(measured["months"]):
        heads = {h["text"]: h for h in month["columns"]}
        c.expect(f"{where}: month {m}: weekday headings", sorted(heads), sorted(weekdays))
        for h in month["columns"] + month["headings"]:
            if not inside(h["ink"], h["box"]):
                c.expect(f"{where}: month {m}: heading {h['text']!r} inside its box", h["ink"],
                         h["box"])
        for day in month["days"]:
            date = datetime.date.fromisoformat(day["date"])
            column = heads.get(weekdays[(date.weekday() + 1) % 7])
            centre = (day["box"]["left"] + day["box"]["right"]) / 2
            if column is None or not column["box"]["left"] <= centre <= column["box"]["right"]:
                c.expect(f"{where}: {day['date']} in the column of its weekday",
                         day["box"], column and column["box"])
            for part in day["parts"]:
                if not inside(part["ink"], day["box"]):
                    c.expect(f"{where}: {day['date']}: {part['text']!r} inside its cell",
                             part["ink"], day["box"])


def check_page(c, browser, program, options, hebrew_page, folder):
    name = " ".join(options)
    html = run(program, options + ["--html", "--color=never"])
    path = os.path.join(folder, re.sub(r"\W+", "_", name) + ".html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)
    page = browser.open(path, *SCREEN)
    measured = page.evaluate(MEASURE)
    c.expect(f"{name}: the page's language and direction", (measured["lang"], measured["dir"]),
             ("he", "rtl") if hebrew_page else ("en", "ltr"))
    c.expect(f"{name}: scripts, links and embedded objects", measured["scripts"], 0)
    c.expect(f"{name}: addresses asked for", page.requests(), ["file://" + path])

    text = text_view_months(run(program, options + ["--logical", "--color=never"]))
    c.expect(f"{name}: months on the page and in the text view", len(measured["months"]),
             len(text))
    for m, (month, cells) in enumerate(zip(measured["months"], text)):
        shown = []
        for day in month["days"]:
            parts = {("gregorian" if "gregorian" in p["cls"] else "hebrew"): p for p in day["parts"]}
            shown.append((parts["gregorian"]["text"], parts["hebrew"]["text"]))
            hebrew = parts["hebrew"]
            if (hebrew["lang"], hebrew["dir"]) != ("he", "rtl"):
                c.expect(f"{name}: {day['date']}: the Hebrew date's language and direction",
                         (hebrew["lang"], hebrew["dir"]), ("he", "rtl"))
        c.expect(f"{name}: month {m}: the days of the page and of the text view", shown, cells)
        c.expect(f"{name}: month {m}: days marked as today", [d["date"] for d in month["days"]
                                                             if d["today"]], [])
        for heading in month["headings"]:
            is_hebrew = re.search("[\u05d0-\u05ea]", heading["text"]) is not None
            if is_hebrew and (heading["lang"], heading["dir"]) != ("he", "rtl"):
                c.expect(f"{name}: heading {heading['text']!r}'s language and direction",
                         (heading["lang"], heading["dir"]), ("he", "rtl"))
        c.expect(f"{name}: month {m}: a Hebrew year in the headings",
                 any(re.search("[\u05d0-\u05ea]'[\u05d0-\u05ea]", h["text"])
                     for h in month["headings"]), True)
    check_layout(c, f"{name} (screen)", measured, hebrew_page)

    if "--year" in options:
        for paper, width, height in PAPERS:
            page.size(round((height - 2 * MARGIN) * 96), round((width - 2 * MARGIN) * 96), "print")
            printed = page.evaluate(MEASURE)
            check_layout(c, f"{name} (printed on {paper})", printed, hebrew_page)
            pdf = page.pdf(width, height, MARGIN)
            pages = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
            c.expect(f"{name}: pages printed in landscape on {paper}", pages, 1)
    page.call("Page.close")


def check_today(c, browser, program, folder):
    # The page marks today unless --color=never; the clock is faketime's.
    for options, wanted in ((["--html", "--month"], ["2026-12-15"]),
                            (["--html", "-H", "--year"], ["2026-12-15"]),
                            (["--html", "--month", "--color=never"], [])):
        path = os.path.join(folder, "today.html")
        with open(path, "w", encoding="utf-8") as f:
            f.write(run(program, options, faketime="2026-12-15 12:00:00"))
        page = browser.open(path, *SCREEN)
        measured = page.evaluate(MEASURE)
        marked = [d["date"] for m in measured["months"] for d in m["days"] if d["today"]]
        c.expect(f"{' '.join(options)} on 2026-12-15: the days marked", marked, wanted)
        page.call("Page.close")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--chromium")
    args = parser.parse_args()
    c = checker()
    folder = tempfile.mkdtemp(prefix="hebdate-page-")
    try:
        with chromium_page.chromium(args.chromium) as browser:
            for options, hebrew_page in VIEWS:
                check_page(c, browser, args.program, options, hebrew_page, folder)
            if shutil.which("faketime"):
                check_today(c, browser, args.program, folder)
            else:
                c.expect("faketime (Debian package faketime) installed", False, True)
    except chromium_page.unavailable as reason:
        print(f"SKIP: {reason}")
        return SKIP
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{len(VIEWS)} views, {c.failures} failed")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
