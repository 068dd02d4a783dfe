#!/usr/bin/env python3
"""Remakes docs/calendar-2026.png: the page of `hebdate --year 2026 --html`
as Debian's Chromium renders it, headless, on a screen 1400 pixels wide.
The year is fixed and no day is marked (--color=never), so the picture
changes only when the page does.

usage: scripts/calendar_screenshot.py [HEBDATE] [OUTPUT]
  (defaults: build/linux/hebdate, docs/calendar-2026.png)
"""
import os
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "tools"))
import chromium_page  # noqa: E402  (beside the browser test that shares it)

program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "linux", "hebdate")
output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "calendar-2026.png")
page_text = subprocess.run([program, "--year", "2026", "--html", "--color=never"],
                           capture_output=True, check=True).stdout
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "2026.html")
    with open(path, "wb") as f:
        f.write(page_text)
    with chromium_page.chromium() as browser:
        png = browser.open(path, 1400, 900).png(1400)
with open(output, "wb") as f:
    f.write(png)
print(f"{output}: {len(png)} bytes")
