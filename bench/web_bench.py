#!/usr/bin/python3
"""The web build's load size and frame time, in headless Chromium on a phone's screen.

web_bench.py WEB_DIR [SECONDS]: the size of what the page loads, raw and gzipped (-9); the time
from navigation to the splash's play button; then, on the splash, the lobby and a table during a
draw, the frames the page ran in SECONDS (default 5) of each and the time one frame took in the
browser's frame callback (median, 95th percentile, worst). Headless Chromium draws WebGL in
software (SwiftShader), so the frame times are upper bounds of a phone with a GPU.
"""
import gzip
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test as bt  # noqa: E402

# Times every frame callback; the game's main loop is the page's only user of it.
TIMER = """
(function () {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frames = [];
  window.requestAnimationFrame = function (cb) {
    return raf(function (t) {
      const s = performance.now();
      cb(t);
      window.__frames.push([s, performance.now() - s]);
    });
  };
})();
"""

FILES = ["index.html", "amberdraw.js", "amberdraw.wasm", "amberdraw.data", "manifest.webmanifest", "icon.svg"]


def sizes(web):
    print("| File | Bytes | Gzipped (-9) |")
    print("|---|---:|---:|")
    raw_total = gz_total = 0
    for f in FILES:
        data = open(os.path.join(web, f), "rb").read()
        gz = len(gzip.compress(data, 9))
        raw_total += len(data)
        gz_total += gz
        print(f"| `{f}` | {len(data):,} | {gz:,} |")
    print(f"| all | {raw_total:,} | {gz_total:,} |")


def frames(game, what, seconds):
    game.driver.execute_script("window.__frames = [];")
    time.sleep(seconds)
    f = game.driver.execute_script("return window.__frames;")
    busy = sorted(d for _, d in f)
    n = len(busy)
    fps = (n - 1) / ((f[-1][0] - f[0][0]) / 1000) if n > 1 else 0
    print(f"| {what} | {fps:.0f} | {busy[n // 2]:.2f} | {busy[int(n * 0.95)]:.2f} | {busy[-1]:.2f} |")


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    web = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5
    sizes(web)
    port = bt.free_port()
    server = subprocess.Popen(["/usr/bin/python3", "-m", "http.server", str(port), "--bind", "127.0.0.1",
                               "--directory", web], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    game = bt.Game(f"http://127.0.0.1:{port}/index.html", None)
    try:
        game.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIMER})
        start = time.time()
        game.open()
        print(f"\nFrom navigation to the splash's play button: {time.time() - start:.2f} s\n")
        print("| Screen | Frames per second | Median frame (ms) | 95th percentile (ms) | Worst (ms) |")
        print("|---|---:|---:|---:|---:|")
        frames(game, "splash", seconds)
        game.touch("playButton")
        game.wait_object("bannerButton[1]", reachable=True)
        frames(game, "lobby", seconds)
        game.touch("bannerButton[1]")
        game.wait_for("the table", lambda: game.find("startButton") and not game.find("loadingPanel"), 20)
        game.touch("startButton")
        game.wait_object("homeButton", 10, interactable=False)
        frames(game, "table, balls falling", min(seconds, 3))
    finally:
        game.close()
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
