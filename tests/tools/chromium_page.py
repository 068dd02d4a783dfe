"""Debian's Chromium, headless, driven through its DevTools protocol.

A page is opened in a target of its own (Target.createTarget, then a flat
session on it), loaded from a file, and measured with Runtime.evaluate;
Page.printToPDF and Page.captureScreenshot give what printing and a screen
show. The browser runs with a profile of its own, which is removed after,
and with everything that would reach the network turned off: the machine may
have none, and the page must need none.

    with chromium() as browser:
        page = browser.open("/tmp/page.html", 1280, 900)
        title = page.evaluate("document.title")
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websocket  # Debian's python3-websocket


class unavailable(Exception):
    """No browser, or none that could be driven: the reason, for a skip."""


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def evaluate(self, expression):
        done = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in done:
            raise RuntimeError(f"page script failed: {done['exceptionDetails']}")
        return done["result"].get("value")

    def size(self, width, height, media="screen"):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)
        self.call("Emulation.setEmulatedMedia", media=media)

    def pdf(self, paper_width, paper_height, margin):
        """The page printed in landscape on paper of the given size (inches,
        portrait), as the browser's print to PDF makes it."""
        done = self.call("Page.printToPDF", landscape=True, paperWidth=paper_width,
                         paperHeight=paper_height, marginTop=margin, marginBottom=margin,
                         marginLeft=margin, marginRight=margin, printBackground=True)
        return base64.b64decode(done["data"])

    def png(self, width):
        """The whole page as a screen `width` pixels wide shows it: the
        viewport grown to the page's height first, as a capture beyond the
        viewport places a right-to-left page wrongly."""
        self.size(width, 600)
        height = self.evaluate("document.documentElement.scrollHeight")
        self.size(width, height)
        done = self.call("Page.captureScreenshot", format="png")
        return base64.b64decode(done["data"])

    def requests(self):
        """The addresses the page asked for since it was opened."""
        return [e["params"]["request"]["url"] for e in self.browser.events
                if e.get("sessionId") == self.session and e["method"] == "Network.requestWillBeSent"]


class chromium:
    def __init__(self, executable=None):
        self.executable = executable or find_chromium()
        if self.executable is None:
            raise unavailable("no chromium on PATH (Debian package chromium)")
        self.events = []
        self.next_id = 0
        self.process = None
        self.socket = None

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="hebdate-chromium-")
        self.log = open(os.path.join(self.profile, "stderr"), "w+b")
        arguments = [self.executable, "--headless", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                     "--hide-scrollbars", f"--user-data-dir={self.profile}",
                     "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium refuses to run as root otherwise
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=self.log)
        address = None
        deadline = time.monotonic() + 60
        while address is None:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.log.seek(0)
                said = self.log.read().decode(errors="replace")[-2000:]
                self.__exit__(None, None, None)
                raise unavailable(f"{self.executable} did not start its DevTools server:\n{said}")
            time.sleep(0.1)
            self.log.seek(0)
            found = re.search(rb"DevTools listening on (ws://\S+)", self.log.read())
            if found:
                address = found.group(1).decode()
        self.socket = websocket.create_connection(address, timeout=120, suppress_origin=True)
        return self

    def __exit__(self, *ignored):
        if self.socket is not None:
            try:
                self.call("Browser.close")
            except Exception:  # closing: the browser may go before it answers
                pass
            self.socket.close()
        if self.process is not None:
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def wait_for(self, method, session):
        for event in self.events:
            if event["method"] == method and event.get("sessionId") == session:
                self.events.remove(event)
                return event
        while True:
            event = json.loads(self.socket.recv())
            if event.get("method") == method and event.get("sessionId") == session:
                return event
            if "method" in event:
                self.events.append(event)

    def open(self, path, width, height):
        """A new page of the given viewport with the file at `path` loaded."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        opened = page(self, session)
        opened.call("Page.enable")
        opened.call("Network.enable")
        opened.size(width, height)
        opened.call("Page.navigate", url="file://" + os.path.abspath(path))
        self.wait_for("Page.loadEventFired", session)
        return opened
