#!/usr/bin/env python3
"""The browser build tested in a real browser: headless Chromium with WebGL 2 (SwiftShader).

    web/browser_test.py [--site build/web]           the checks; one line per check, exit 1 on any failure
    web/browser_test.py --measure [--frames N]       load time, first frame and frame times

Each check loads the page from a local server of its own (a new origin, so a new, empty
IndexedDB) and passes the game its command line in the page's address.
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

WIDTH, HEIGHT = 540, 960


class Site:
    """The built page served on 127.0.0.1 on a free port; every Site is an origin of its own."""

    def __init__(self, folder):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"

    def url(self, args=(), script=None):
        query = [("arg", a) for a in args]
        if script is not None:
            query.append(("script", script))
        return self.base + ("?" + urllib.parse.urlencode(query) if query else "")

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def open_page(browser):
    page = browser.new_page()
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    return page


def run_to_end(page, url, timeout):
    """Loads `url` and waits until the game's run has ended and its files are flushed."""
    page.navigate(url)
    page.wait_for("window.holdfire && holdfire.finished", timeout, "the game's run to end")
    return page.evaluate("window.holdfire")


def dumps(result):
    out = []
    for line in result["out"]:
        if line.startswith("{"):
            try:
                out.append(json.loads(line))
            except json.JSONDecodeError:
                pass
    return out


def decode_png(data):
    """RGBA rows of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"PNG depth {depth} colour type {colour} is not handled")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


class Checks:
    def __init__(self, site_folder):
        self.folder = site_folder
        self.passed, self.failed = 0, 0
        self.figures = {}

    def check(self, name, fn):
        start = time.monotonic()
        try:
            fn()
        except Exception as e:  # one failed check must not hide the others
            self.failed += 1
            print(f"FAIL {name}: {e}", flush=True)
            return
        self.passed += 1
        print(f"ok   {name} ({time.monotonic() - start:.1f} s)", flush=True)

    def run(self):
        self.check("numbers are written as text as the desktop writes them", self.float_text)
        browser = devtools.Browser(WIDTH, HEIGHT)
        try:
            self.check("level 0 starts, a scripted hold fires and hits, the harbour is drawn",
                       lambda: self.play_level_zero(browser))
            self.check("a finger held on the screen fires and hits",
                       lambda: self.finger_hold(browser))
            self.check("the canvas follows the page: filled in portrait, letterboxed otherwise",
                       lambda: self.canvas_follows_page(browser))
            self.check("a save written in one page load is read back in the next",
                       lambda: self.save_survives_reload(browser))
            self.check("hiding the page saves like losing focus and flushes it to IndexedDB",
                       lambda: self.hidden_tab_saves(browser))
            self.check("closing the tab keeps the save for the next visit",
                       lambda: self.closed_tab_saves(browser))
            self.check("the autopilot wins a level in the page",
                       lambda: self.autopilot_wins(browser))
        finally:
            browser.close()
        for k, v in self.figures.items():
            print(f"     {k}: {v}")
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 else 1

    def float_text(self):
        """The toolchain's stand-in for floating-point <charconv> against the desktop's own."""
        compat = os.path.join(os.path.dirname(os.path.abspath(__file__)), "compat")
        source = os.path.join(compat, "CharconvCheck.cpp")
        work = tempfile.mkdtemp(prefix="holdfire-charconv-")
        try:
            env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
            subprocess.run(["g++", "-std=c++20", "-O1", source, "-o", f"{work}/desktop"],
                           check=True, capture_output=True)
            subprocess.run(["em++", "-std=c++20", "-O1", f"-I{compat}", source,
                            os.path.join(compat, "CharconvFloat.cpp"), "-o", f"{work}/web.js"],
                           check=True, capture_output=True, env=env)
            desktop = subprocess.run([f"{work}/desktop"], check=True, capture_output=True,
                                     text=True).stdout.splitlines()
            web = subprocess.run(["node", "--no-experimental-fetch", f"{work}/web.js"], check=True,
                                 capture_output=True, text=True, env=env).stdout.splitlines()
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if len(desktop) < 100000 or len(web) != len(desktop):
            raise AssertionError(f"{len(desktop)} desktop lines, {len(web)} browser lines")
        differ = [(d, w) for d, w in zip(desktop, web) if d != w]
        if differ:
            raise AssertionError(f"{len(differ)} of {len(desktop)} differ, e.g. desktop "
                                 f"{differ[0][0]!r}, browser {differ[0][1]!r}")
        if any(line.endswith("!") for line in desktop):
            raise AssertionError("a number's text does not read back as the same number")

    def play_level_zero(self, browser):
        site = Site(self.folder)
        page = open_page(browser)
        try:
            # --dev: no tutorial takes the finger off. The soldier is in cover after 4 s; then
            # he holds for 4 s, dumped every half second.
            script = "wait 4\ndump\nhold\n" + "wait 0.5\ndump\n" * 8 + "quit\n"
            page.navigate(site.url(["--dev"], script))
            page.wait_for("window.holdfire && holdfire.firstFrameMs", 60, "the first frame")
            # performance.now() counts from the navigation's start.
            self.figures["page load to first frame"] = "%.0f ms" % page.evaluate(
                "holdfire.firstFrameMs")
            # The game's picture while it plays: the harbour, not a blank or uniform canvas.
            page.wait_for("holdfire.out.some(l => l.startsWith('{'))", 60, "the first dump")
            shot = page.screenshot_png()
            page.wait_for("holdfire.finished", 120, "the script's end")
            result = page.evaluate("window.holdfire")
        finally:
            page.close()
            site.close()
        if result["exitCode"] != 0:
            raise AssertionError(f"exit code {result['exitCode']}: {result['err'][-5:]}")
        ds = dumps(result)
        if len(ds) != 9:
            raise AssertionError(f"{len(ds)} dumps, expected 9: {result['err'][-5:]}")
        first = ds[0]
        if first["time"]["scene"]["name"] != "Harbor" or first["level"]["currentLevel"] != 0:
            raise AssertionError(f"not level 0 on the harbour: {first['time']} {first['level']}")
        last = ds[-1]
        out_shooting = sum(1 for d in ds[1:] if d["soldier"]["shooting"])
        hits = last["feedback"]["hitMarkersShown"] - first["feedback"]["hitMarkersShown"]
        if out_shooting == 0 or hits <= 0:
            raise AssertionError(f"holding: shooting in {out_shooting} of 8 dumps, {hits} hits")
        w, h, channels, rows = decode_png(shot)
        if (w, h) != (WIDTH, HEIGHT):
            raise AssertionError(f"screenshot is {w}x{h}")
        colours, total, total_sq, n = set(), 0.0, 0.0, 0
        for y in range(0, h, 4):
            row = rows[y]
            for x in range(0, w, 4):
                r, g, b = row[x * channels:x * channels + 3]
                colours.add((r >> 3, g >> 3, b >> 3))
                lum = 0.299 * r + 0.587 * g + 0.114 * b
                total += lum
                total_sq += lum * lum
                n += 1
        mean = total / n
        spread = (total_sq / n - mean * mean) ** 0.5
        # Sky above, quay and cover below, soldiers and cranes between: many colours, real
        # contrast. A blank, cleared or single-colour canvas has a handful and no spread.
        if len(colours) < 200 or spread < 15:
            raise AssertionError(f"the picture looks blank: {len(colours)} colours, "
                                 f"brightness spread {spread:.1f}")
        # The harbour's sky fills much of the top quarter.
        top = [rows[y][x * channels:x * channels + 3] for y in range(0, h // 4, 4)
               for x in range(0, w, 4)]
        sky = sum(1 for r, g, b in top if b > r + 20 and b > 120) / len(top)
        if sky < 0.2:
            raise AssertionError(f"no sky over the harbour: {sky:.0%} of the top quarter is blue")

    def finger_hold(self, browser):
        site = Site(self.folder)
        page = open_page(browser)
        try:
            page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            # The soldier is in cover after 4 s; the finger goes down after that dump and comes
            # up after the next one, five game seconds later.
            page.navigate(site.url(["--dev"], "wait 4\ndump\n" + "wait 0.5\ndump\n" * 10 +
                                   "quit\n"))
            page.wait_for("window.holdfire && holdfire.out.length >= 1", 60, "the first dump")
            point = [{"x": WIDTH / 2, "y": HEIGHT * 0.6}]
            page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            page.wait_for("holdfire.out.length >= 11", 60, "the last dump")
            page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            page.wait_for("holdfire.finished", 60, "the script's end")
            result = page.evaluate("window.holdfire")
        finally:
            page.close()
            site.close()
        ds = dumps(result)
        if result["exitCode"] != 0 or len(ds) != 11:
            raise AssertionError(f"exit code {result['exitCode']}, {len(ds)} dumps: "
                                 f"{result['err'][-5:]}")
        shooting = [d["soldier"]["shooting"] for d in ds]
        hits = ds[-1]["feedback"]["hitMarkersShown"] - ds[0]["feedback"]["hitMarkersShown"]
        if shooting[0] or not any(shooting[1:]) or hits <= 0:
            raise AssertionError(f"the finger held: shooting {shooting}, {hits} hits")

    def canvas_follows_page(self, browser):
        site = Site(self.folder)
        page = open_page(browser)
        sizes = {}
        try:
            page.navigate(site.url(["--mute"]))
            page.wait_for("window.holdfire && holdfire.firstFrameMs", 60, "the first frame")
            for name, (w, h) in (("portrait", (400, 800)), ("landscape", (1000, 500))):
                page.call("Emulation.setDeviceMetricsOverride",
                          {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": False})
                page.wait_for(f"Module.canvas.width === {w if name == 'portrait' else 281} && "
                              f"Module.canvas.height === {h}", 10, f"the {name} size")
                sizes[name] = page.evaluate("[Module.canvas.width, Module.canvas.height, "
                                            "Module.canvas.getBoundingClientRect().left]")
        finally:
            page.close()
            site.close()
        if sizes["portrait"][2] != 0 or sizes["landscape"][2] <= 0:
            raise AssertionError(f"canvas placement: {sizes}")

    def save_survives_reload(self, browser):
        site = Site(self.folder)
        page = open_page(browser)
        try:
            # Holding through the first stage clears it; losing focus writes the save. The splash
            # scene takes the first 3 s.
            first = run_to_end(page, site.url(["--headless", "--dev"],
                                              "wait 4\nhold\nwait 8\nrelease\nfocus lost\n"
                                              "dump\nquit\n"), 120)
            second = run_to_end(page, site.url(["--headless"], "wait 4\ndump\nquit\n"), 120)
        finally:
            page.close()
            site.close()
        for r in (first, second):
            if r["exitCode"] != 0:
                raise AssertionError(f"exit code {r['exitCode']}: {r['err'][-5:]}")
        a, b = dumps(first)[-1], dumps(second)[-1]
        if a["save"] is not None:
            raise AssertionError("a fresh origin already had a save")
        stage = a["level"]["currentSequence"]
        if stage < 1:
            raise AssertionError(f"the first stage was not cleared: {a['level']}")
        if b["save"] is None:
            raise AssertionError("the second load found no save")
        if b["save"]["levelData"]["currentLevelSequence"] != stage or \
                b["level"]["currentSequence"] != stage:
            raise AssertionError(f"saved stage {stage}, read back {b['save']['levelData']}, "
                                 f"playing stage {b['level']['currentSequence']}")

    def hidden_tab_saves(self, browser):
        # A windowed game is hidden the way a closing tab is; the next load reads what that
        # wrote.
        page = open_page(browser)
        site = Site(self.folder)
        try:
            # Focus counts once the game has started (after the splash scene): the dump says so.
            page.navigate(site.url(["--dev"], "wait 4\ndump\nwait 3600\n"))
            page.wait_for("window.holdfire && holdfire.out.some(l => l.startsWith('{'))", 60,
                          "the game to start")
            flushes = page.evaluate("Module.hfFlushes")
            page.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide')), true")
            page.wait_for(f"Module.hfFlushes > {flushes}", 30, "the flush after hiding")
            # What the next load reads must come from IndexedDB, not from the copy kept for a
            # closing tab.
            page.evaluate("localStorage.clear(), true")
            second = run_to_end(page, site.url(["--headless"], "wait 4\ndump\nquit\n"), 120)
        finally:
            page.close()
            site.close()
        d = dumps(second)[-1]
        if d["save"] is None:
            raise AssertionError("hiding the tab wrote no save")
        if not d["save"]["lastActiveTime"]:
            raise AssertionError(f"the save has no time: {d['save']}")

    def closed_tab_saves(self, browser):
        site = Site(self.folder)
        try:
            page = open_page(browser)
            page.navigate(site.url(["--dev"], "wait 4\ndump\nwait 3600\n"))
            page.wait_for("window.holdfire && holdfire.out.some(l => l.startsWith('{'))", 60,
                          "the game to start")
            page.close()
            page = open_page(browser)
            second = run_to_end(page, site.url(["--headless"], "wait 4\ndump\nquit\n"), 120)
            page.close()
        finally:
            site.close()
        d = dumps(second)[-1]
        if d["save"] is None:
            raise AssertionError("closing the tab lost the save")

    def autopilot_wins(self, browser):
        site = Site(self.folder)
        page = open_page(browser)
        try:
            start = time.monotonic()
            r = run_to_end(page, site.url(["--headless", "--autoplay", "--levels", "1"]), 600)
            self.figures["autopilot, one level, headless in the page"] = \
                "%.1f s" % (time.monotonic() - start)
        finally:
            page.close()
            site.close()
        if r["exitCode"] != 0:
            raise AssertionError(f"exit code {r['exitCode']}: {(r['out'] + r['err'])[-8:]}")
        if not any("won" in line for line in r["out"]):
            raise AssertionError(f"no level won in: {r['out'][-5:]}")


def measure(folder, frames):
    """The figures for the note: download size, load and first frame, frame times."""
    sizes = {}
    for name in ("holdfire.wasm", "holdfire.js", "holdfire.data", "index.html"):
        with open(os.path.join(folder, name), "rb") as f:
            raw = f.read()
        sizes[name] = (len(raw), len(gzip.compress(raw, 9)))
    for name, (raw, packed) in sizes.items():
        print(f"{name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip-compressed")
    print("total: %.2f MB, %.2f MB gzip-compressed" % (
        sum(r for r, _ in sizes.values()) / 1e6, sum(p for _, p in sizes.values()) / 1e6))
    browser = devtools.Browser(WIDTH, HEIGHT)
    site = Site(folder)
    try:
        page = open_page(browser)
        for label, extra in (("full look", []), ("--low", ["--low"])):
            # The autopilot plays level 0 in the window; --bench-frames ends the run and keeps
            # the quality fixed. The page times its own animation frames: in a browser the GPU
            # work runs after the game's frame returns, so only the page sees what a frame costs.
            page.navigate(site.url(["--autoplay", "--mute", "--bench-frames", str(frames)] + extra))
            page.wait_for("window.holdfire && holdfire.firstFrameMs", 120, "the first frame")
            first = page.evaluate("holdfire.firstFrameMs")
            page.evaluate("""window.hfIntervals = []; (function tick(last) {
                requestAnimationFrame(function(t) {
                    if (last !== undefined) hfIntervals.push(t - last);
                    if (!holdfire.finished) tick(t); }); })(); true""")
            page.wait_for("holdfire.finished", 900, "the measured frames")
            ms = sorted(page.evaluate("hfIntervals.slice(60)"))
            if not ms:
                raise devtools.DevToolsError("no frames were timed")
            pick = lambda q: ms[min(len(ms) - 1, int(q * (len(ms) - 1) + 0.5))]
            print(f"{label}: page load to first frame {first:.0f} ms; {len(ms)} frames at "
                  f"{WIDTH}x{HEIGHT}: median {pick(0.5):.1f} ms, 95th {pick(0.95):.1f} ms, "
                  f"{1000 * len(ms) / sum(ms):.1f} fps")
            for line in page.evaluate("holdfire.out"):
                if line.startswith("frames "):
                    print(f"     the game's own share (before the GPU work): {line}")
    finally:
        site.close()
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--site", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--frames", type=int, default=600)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "holdfire.wasm")):
        print(f"browser test: no build in {args.site} (run scripts/web --build)", file=sys.stderr)
        return 1
    if args.measure:
        measure(args.site, args.frames)
        return 0
    return Checks(args.site).run()


if __name__ == "__main__":
    sys.exit(main())
