#!/usr/bin/python3
"""Plays the web build in headless Chromium on a phone's screen with touch.

browser_test.py WEB_DIR [SHOTS_DIR]: serves WEB_DIR on localhost, then the splash, play, the lobby,
a table, a draw to its settlement, a purchase, and a reload with the cash kept; a screenshot of
each, checked not blank; the browser console free of errors; then every scenario script through
the page's automation runner. Exit 0 only when all of it held.
"""
import glob
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = {"width": 844, "height": 390, "pixelRatio": float(os.environ.get("AMBER_WEB_DPR", 3)), "touch": True}
MOBILE_UA = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 "
             "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36")


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def png_pixels(data):
    """(width, height, rows of bytes, bytes per pixel) of an 8-bit, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or ctype not in (2, 6):
                raise Failure("unexpected PNG format in the screenshot")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows, bpp


def check_not_blank(png, what, flat=0.9):
    """A picture, not one flat colour: many colours, none covering more than `flat` of it."""
    w, h, rows, bpp = png_pixels(png)
    counts = {}
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            px = row[x * bpp:x * bpp + 3]
            counts[px] = counts.get(px, 0) + 1
    total = sum(counts.values())
    top = max(counts.values())
    if len(counts) < 64 or top > flat * total:
        raise Failure(f"{what}: the screenshot is blank ({len(counts)} colours, "
                      f"{100 * top // total}% one colour)")


class Game:
    def __init__(self, url, shots):
        self.url, self.shots = url, shots
        self.profile = tempfile.mkdtemp(prefix="amber-chromium-")
        opts = webdriver.ChromeOptions()
        opts.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--enable-unsafe-swiftshader", "--mute-audio",
                     "--autoplay-policy=user-gesture-required",
                     f"--user-data-dir={self.profile}"):
            opts.add_argument(flag)
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")
        opts.add_experimental_option("mobileEmulation",
                                     {"deviceMetrics": PHONE, "userAgent": MOBILE_UA})
        opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
        self.driver.set_script_timeout(30)
        self.console = []

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def logs(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def find(self, path):
        return self.driver.execute_script(
            "return window.amber && Module.calledRun ? window.amber.find(arguments[0]) : null;", path)

    def wait_for(self, what, test, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            value = test()
            if value:
                return value
            time.sleep(0.1)
        errors = [e["message"] for e in self.logs() if e["level"] == "SEVERE"]
        raise Failure(f"waited {seconds} s for {what}" + (f"; console errors: {errors}" if errors else ""))

    def wait_object(self, path, seconds=30, **want):
        def ok():
            o = self.find(path)
            return o if o and all(o.get(k) == v for k, v in want.items()) else None
        return self.wait_for(f"{path} {want or 'on screen'}", ok, seconds)

    def touch(self, path, seconds=30):
        """A finger's tap at the centre of the control, once a press there would reach it."""
        o = self.wait_object(path, seconds, reachable=True)
        point = {"x": o["pageX"], "y": o["pageY"], "id": 1}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        time.sleep(0.1)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

    def shot(self, name, flat=0.9):
        png = self.driver.get_screenshot_as_png()
        if self.shots:
            with open(os.path.join(self.shots, name + ".png"), "wb") as f:
                f.write(png)
        check_not_blank(png, name, flat)
        print(f"ok {name}", flush=True)

    def open(self):
        self.driver.get(self.url)
        self.wait_object("playButton", 60, reachable=True)


def play(game):
    game.open()
    game.shot("splash")

    # Phones start sound only on a gesture, and the first touch resumes it (headless Chromium lets it
    # start at once, so only the second half shows here).
    audio = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
    game.touch("playButton")
    game.wait_for("sound after the first touch", lambda: game.driver.execute_script(audio) == "running", 10)
    cash = game.wait_object("coinsText")["text"]
    game.wait_object("bannerButton[1]", reachable=True)
    game.shot("lobby")
    if not cash.startswith("CASH: $"):
        raise Failure(f"the lobby shows {cash!r} for the cash")

    game.touch("bannerButton[1]")
    game.wait_for("the table", lambda: game.find("startButton") and not game.find("loadingPanel"), 30)
    before = game.wait_object("cashText")["text"]
    game.shot("table")

    game.touch("startButton")
    game.wait_object("homeButton", 10, interactable=False)
    game.shot("draw")
    game.wait_object("homeButton", 120, interactable=True)  # software WebGL may draw few frames a second
    after = game.find("cashText")["text"]
    game.shot("settled")
    if after == before:
        raise Failure(f"the round took nothing: the cash is {before} before and after")

    game.touch("homeButton")
    game.wait_object("storeButton[0]", 20, reachable=True)
    game.touch("storeButton[0]")
    game.touch("store/productButton[0]")
    # The purchase service's stand-in asks first where it shows its dialog.
    asked = game.wait_for("the purchase dialog or its outcome", lambda: (
        "dialog" if (game.find("standInPurchaseConfirmButton") or {}).get("reachable")
        else "paid" if game.find("alertInstance/alerttext") else None), 20)
    if asked == "dialog":
        game.touch("standInPurchaseConfirmButton")
    game.wait_object("alertInstance/alerttext", 20)
    bought = game.find("coinsText")["text"]
    game.shot("purchase")
    if bought == cash:
        raise Failure(f"the purchase paid nothing: the cash is still {cash}")

    # What was committed is in the browser's storage: a reload finds it.
    game.open()
    game.touch("playButton")
    kept = game.wait_object("coinsText")["text"]
    game.shot("reload")
    if kept != bought:
        raise Failure(f"after the reload the lobby shows {kept}, not {bought}")

    # A phone held upright is asked to turn.
    game.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": PHONE["height"], "height": PHONE["width"], "deviceScaleFactor": PHONE["pixelRatio"],
        "mobile": True, "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
    game.wait_for("the turn-your-phone screen", lambda: game.driver.execute_script(
        "return getComputedStyle(document.getElementById('turn')).display != 'none';"), 10)
    game.shot("portrait", flat=0.97)  # a message on the page's colour
    game.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def run_script(game, name):
    """The automation runner, reached from the page, runs a scenario script of the build."""
    game.driver.get(f"{game.url}?script={name}")
    out = game.wait_for(f"the script {name} to finish", lambda: next((
        line for line in game.driver.execute_script(
            "return document.getElementById('output').textContent;").splitlines()
        if line.endswith(" failed")), None), 60)
    if not out.endswith(" 0 failed") or out.startswith("0 passed"):
        raise Failure(f"the script {name} in the page: {out}")
    print(f"ok script {name}: {out}", flush=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    web = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    port = free_port()
    server = subprocess.Popen(["/usr/bin/python3", "-m", "http.server", str(port), "--bind", "127.0.0.1",
                               "--directory", web], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        url = f"http://127.0.0.1:{port}/index.html"
        for _ in range(50):
            try:
                socket.create_connection(("127.0.0.1", port), 0.2).close()
                break
            except OSError:
                time.sleep(0.1)
        game = Game(url, shots)
        play(game)
        errors = [e["message"] for e in game.logs() if e["level"] == "SEVERE"]
        if errors:
            raise Failure("console errors: " + "; ".join(errors))
        # Every scenario script runs in the page as it does natively (those under render/ want
        # --render); some of them log errors on purpose.
        scenarios = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios")
        for path in sorted(glob.glob(os.path.join(scenarios, "*.script"))):
            run_script(game, os.path.basename(path)[:-len(".script")])
        print("web: all passed")
        return 0
    except Failure as e:
        print(f"web: FAILED: {e}", file=sys.stderr)
        if game:
            for e in game.logs():
                print(f"  console {e['level']}: {e['message']}", file=sys.stderr)
        return 1
    finally:
        if game:
            game.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
