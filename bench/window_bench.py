#!/usr/bin/env python3
"""The game in a real window under Xvfb, driven with xdotool, as a player would.

Measures: exec to the first frame, Play to the lobby's first frame, CPU and
resident memory of the idle lobby and the idle beach table, then auto-play's
frame rate, CPU and memory over time.

    bench/window_bench.py --display :25 [--bin build/amberdraw] [--autoplay 120]
    bench/window_bench.py --display :25 --session 20,5,5 --cash 100000 [--shots DIR]

--session A,I,L: a long session instead, in minutes: auto-play for A, then the
table idle for I, then the lobby for L, resident memory sampled every minute
(`session_rss_mb`: minute, phase, MB), and the last warnings logged.

Uses only the given X display (starts Xvfb on it when nothing answers there)
and a fresh temporary data directory. Figures print as one JSON object.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

CLK = os.sysconf("SC_CLK_TCK")
STATS = re.compile(r"frame stats: (\d+) steps, (\d+) frames drawn in (\d+) ms")
FIRST = re.compile(r"frame stats: first frame of (\S+)")


class Game:
    def __init__(self, binary, display, size, renderer_hint, cash=0.0):
        self.data = tempfile.mkdtemp(prefix="amber_window_bench_")
        if cash:  # a long auto-play needs more than the starting cash
            subprocess.run([binary, "settings", "--data-dir", self.data, "set", "gameCoins", "float", str(cash)],
                           check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=display, AMBER_FRAME_STATS="1", SDL_AUDIODRIVER="dummy")
        if renderer_hint:
            env["SDL_RENDER_DRIVER"] = renderer_hint
        self.lines = []  # (seconds since exec, text)
        self.lock = threading.Lock()
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen([binary, "play", "--data-dir", self.data, "--size", size],
                                     env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            with self.lock:
                self.lines.append((time.monotonic() - self.t0, line.rstrip("\n")))

    def wait_for(self, pattern, timeout=20, since=0.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                for t, l in self.lines:
                    if t >= since and re.search(pattern, l):
                        return t
            time.sleep(0.005)
        with self.lock:
            tail = "\n".join(l for _, l in self.lines[-8:])
        raise SystemExit("timed out waiting for " + pattern + "; the log ends:\n" + tail)

    def now(self):
        return time.monotonic() - self.t0

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLK

    def rss_mb(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for l in f:
                if l.startswith("VmRSS:"):
                    return int(l.split()[1]) / 1024
        return 0

    def cpu_share(self, seconds):
        """Share of one core over the next `seconds`, and the frame rates logged meanwhile."""
        start, c0 = time.monotonic(), self.cpu_seconds()
        mark = self.now()
        time.sleep(seconds)
        share = (self.cpu_seconds() - c0) / (time.monotonic() - start)
        with self.lock:
            stats = [m for t, l in self.lines if t >= mark for m in [STATS.search(l)] if m]
        # Frames drawn a second; the loop's own rate (steps) is higher when frames change nothing.
        self.steps = [int(m.group(1)) * 1000 / int(m.group(3)) for m in stats]
        return share, [int(m.group(2)) * 1000 / int(m.group(3)) for m in stats]

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.data, ignore_errors=True)


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                   stdout=subprocess.PIPE)


def click(display, window, x, y):
    xdo(display, "mousemove", "--window", window, str(x), str(y), "click", "1")


def stop_autoplay(a, g, win):
    """A deal press ends auto-play (and deals once more); presses between draws are taken."""
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
        xdo(a.display, "key", "--window", win, "space")
        mark, end = g.now(), time.monotonic() + 30
        while time.monotonic() < end:
            time.sleep(5.5)
            with g.lock:
                drawn = [int(m.group(2)) for t, l in g.lines if t >= mark for m in [STATS.search(l)] if m]
            if drawn and drawn[-1] < 100:  # the idle table draws only its background's 12 a second
                return True
    return False


def session(a, g, win, out):
    """Auto-play, the idle table, the lobby: resident memory each sample."""
    autoplay, idle, lobby = (float(v) * 60 for v in a.session.split(","))
    samples = out["session_rss_mb"] = []
    t0 = time.monotonic()

    def run(phase, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(min(a.sample, max(0.0, end - time.monotonic())))
            samples.append([round((time.monotonic() - t0) / 60, 1), phase, round(g.rss_mb(), 1)])
        if a.shots:
            os.makedirs(a.shots, exist_ok=True)
            subprocess.run(["import", "-window", win, os.path.join(a.shots, phase.replace(" ", "_") + ".png")],
                           env=dict(os.environ, DISPLAY=a.display), check=False)

    run("autoplay", autoplay)
    out["autoplay_stopped"] = stop_autoplay(a, g, win)
    run("table idle", idle)
    # Back (Escape, the phone's back key) closes a notice left open, then leaves the table.
    since, out["lobby_reached"] = g.now(), False
    for _ in range(5):
        xdo(a.display, "key", "--window", win, "Escape")
        try:
            g.wait_for("first frame of Lobby", since=since, timeout=3)
            out["lobby_reached"] = True
            break
        except SystemExit:
            pass
    run("lobby", lobby)
    with g.lock:
        out["warnings"] = [l for _, l in g.lines if "[warning]" in l or "[error]" in l][-10:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--display", required=True)
    ap.add_argument("--bin", default="build/amberdraw")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--autoplay", type=float, default=120, help="seconds of auto-play")
    ap.add_argument("--idle", type=float, default=10, help="seconds of each idle sample")
    ap.add_argument("--session", default="", help="minutes of auto-play, idle table and lobby: A,I,L")
    ap.add_argument("--sample", type=float, default=60, help="seconds between a session's samples")
    ap.add_argument("--cash", type=float, default=0, help="the player's cash at the start (default: the game's own)")
    ap.add_argument("--shots", default="", help="a directory for a screenshot at the end of each session phase")
    ap.add_argument("--renderer", default="", help="SDL_RENDER_DRIVER to force (default: the game's choice)")
    a = ap.parse_args()

    xvfb = None
    if subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=a.display), stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1920x1080x24"], stderr=subprocess.DEVNULL)
        time.sleep(1)
    w, h = (int(v) for v in a.size.split("x"))
    out = {}
    g = Game(a.bin, a.display, a.size, a.renderer, a.cash)
    try:
        out["exec_to_first_frame_ms"] = round(g.wait_for("first frame of Splash") * 1000)
        with g.lock:
            out["renderer"] = next((l for _, l in g.lines if "Window:" in l and "renderer" in l), "")
        win = subprocess.run(["xdotool", "search", "--sync", "--name", "Amber Draw"], capture_output=True, text=True,
                             env=dict(os.environ, DISPLAY=a.display)).stdout.split()[0]
        time.sleep(3.5)  # the splash's designed pause before Play shows
        t = g.now()
        click(a.display, win, w // 2, int(h * 866 / 1080))
        out["play_to_lobby_drawn_ms"] = round((g.wait_for("first frame of Lobby", since=t) - t) * 1000)
        time.sleep(3)
        out["lobby_idle_cpu"], _ = g.cpu_share(a.idle)
        out["lobby_rss_mb"] = g.rss_mb()
        t = g.now()
        click(a.display, win, int(w * 431 / 1920), int(h * 527 / 1080))
        g.wait_for("first frame of keno", since=t)
        time.sleep(4)
        out["table_idle_cpu"], rates = g.cpu_share(a.idle)
        out["table_idle_fps"] = rates
        out["table_rss_mb"] = g.rss_mb()
        xdo(a.display, "windowfocus", "--sync", win)
        xdo(a.display, "keydown", "--window", win, "space")
        time.sleep(1.6)  # a long hold arms auto-play
        xdo(a.display, "keyup", "--window", win, "space")
        if a.session:
            session(a, g, win, out)
        else:
            share, rates = g.cpu_share(a.autoplay)
            out["autoplay_cpu"] = share
            out["autoplay_fps"] = [round(r, 1) for r in rates]
            out["autoplay_steps_per_s"] = [round(r, 1) for r in g.steps]
            out["autoplay_rss_mb"] = g.rss_mb()
    finally:
        g.close()
        if xvfb:
            xvfb.terminate()
    for k, v in out.items():
        if isinstance(v, float):
            out[k] = round(v, 3)
    print(json.dumps(out, indent=1))


if __name__ == "__main__":
    sys.exit(main())
