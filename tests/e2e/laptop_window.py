#!/usr/bin/env python3
"""The game's window on a 1366 x 768 laptop screen: it fits, and every control takes a real click.

Under openbox the window fits the screen with its frame, and every control of home, world select,
level select, the game and each dialog they open takes a real click (xdotool) at its centre. With and
without a window manager, F11 works both ways, the windowed size is what is kept, the window opens
where it was left, and a second start brings the running game to the front.

The game's --probe lines give each control's place in window pixels; its "click FRAME PATH" lines say
which control a click reached. Each start (a scene, or a level autoplayed to its win dialog) is run
fresh, the controls of its screen clicked one by one; a click that changes the screen ends the run,
and a dialog or panel it opened is explored the same way (reached again by the same clicks).

Exit 77 (skipped) when openbox, xdotool, Xvfb or the X tools are missing, unless GM_REQUIRE_DESKTOP_TOOLS
is set (./test sets it: there setup.sh has installed them)."""

import argparse
import json
import os
import queue
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

SCREEN_W, SCREEN_H = 1366, 768
PROBE_EVERY = 15  # frames
FIRST_PROBE = 30
LAST_FRAME = 60 * 90
# (name, arguments, the state to wait for before clicking: a regular expression over "scene=N dialog=D ...")
STARTS = [
    ("home", ["--scene", "0"], r"scene=0 dialog=none"),
    ("quit dialog", ["--scene", "0", "--press", "40:Escape"], r"scene=0 dialog=QuitGame"),  # the back key's
    ("world select", ["--scene", "1"], r"scene=1 dialog=none"),
    ("level select", ["--scene", "2"], r"scene=2 dialog=none"),
    ("game", ["--scene", "3"], r"scene=3 dialog=none"),
    ("win dialog", None, r"scene=3 dialog=Win"),  # the first level solved by keys, see win_keys
]
MAX_DEPTH = 2  # clicks from a start to a dialog explored in turn
TOOLS = ["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "xmessage"]


class Failure(Exception):
    pass


def win_keys(levels_tool, assets):
    """Presses that solve the first Classic level with the board's keyboard cursor, from the solver's
    moves ("3,2>Down": the tile at column 3, row 2 slides down)."""
    level = os.path.join(assets, "levels", "Classic", "World_0", "Level_0.json")
    with open(level) as f:
        size = json.load(f)["size"]
    out = subprocess.run([levels_tool, "solve", level], capture_output=True, text=True, check=True).stdout
    keys = ["Right"]  # the first arrow shows the cursor at the top-left cell
    at = [0, size - 1]
    for m in re.finditer(r"^(\d+),(\d+)>(\w+)$", out, re.M):
        x, y, direction = int(m.group(1)), int(m.group(2)), m.group(3)
        keys += ["Right" if x > at[0] else "Left"] * abs(x - at[0])
        keys += ["Up" if y > at[1] else "Down"] * abs(y - at[1])
        keys += ["Space", direction, "Space"]
        at = [x + {"Left": -1, "Right": 1}.get(direction, 0), y + {"Down": -1, "Up": 1}.get(direction, 0)]
    if len(keys) == 1:
        raise Failure("the solver gave no moves: " + out)
    args = ["--scene", "3"]
    for i, k in enumerate(keys):
        args += ["--press", f"{60 + 6 * i}:{k}"]
    return args


def log(*parts):
    print(*parts, flush=True)


class Display:
    """Xvfb at the laptop's size, with openbox managing it or with no window manager at all."""

    def __init__(self, wm=True):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.wm = None
        if not wm:
            return
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 30
        while "window id" not in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False):
            if self.wm.poll() is not None:
                self.close()
                raise Failure(f"openbox ended at once ({self.wm.returncode}): " + self.wm.stderr.read().strip())
            if time.monotonic() > deadline:
                self.close()
                raise Failure("openbox did not come up")
            time.sleep(0.1)

    def run(self, argv, check=True):
        r = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(argv)}: {r.stderr.strip()}")
        return r.stdout

    def close(self):
        for p in (self.wm, self.xvfb):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def open_display(wm):
    # On a busy machine openbox has been seen to give up on a fresh server; a second server is tried.
    for attempt in range(3):
        try:
            return Display(wm)
        except Failure as e:
            if attempt == 2:
                raise
            log(f"retrying the display: {e}")


class Probe:
    def __init__(self, frame, state):
        self.frame = frame
        self.state = state  # "scene=0 dialog=none panel=..." without the time scale and the ball
        self.controls = []  # (path, x, y, w, h)

    def same_screen(self, other):
        return other is not None and self.state == other.state and self.controls == other.controls


def state_of(rest):
    return " ".join(t for t in rest.split() if t.split("=")[0] in ("scene", "dialog", "panel"))


class Run:
    """One start of the game in the window, its output read as it comes."""

    def __init__(self, game, display, args, workdir, data=None):
        self.display = display
        self.data = data or tempfile.mkdtemp(dir=workdir)
        self.own_data = data is None
        probes = []
        for f in range(FIRST_PROBE, LAST_FRAME, PROBE_EVERY):
            probes += ["--probe", str(f)]
        env = dict(display.env, PATH=os.path.join(workdir, "bin") + os.pathsep + os.environ.get("PATH", ""))
        self.proc = subprocess.Popen([game, "--data-dir", self.data] + args + probes + ["--frames", str(LAST_FRAME)],
                                     env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.ended = False
        self.probe = None  # the newest complete probe
        self.clicks = []   # paths, in order
        self.window = None

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def next_probe(self, timeout=10):
        """The next complete probe; None when the game has ended."""
        deadline = time.monotonic() + timeout
        current = None
        while not self.ended:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no probe from the game for %d s" % timeout)
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                self.ended = True
                break
            if line.startswith("probe "):
                frame, _, rest = line[6:].partition(" ")
                current = Probe(int(frame), state_of(rest))
            elif line.startswith("control ") and current is not None:
                words = line.split()
                while words[-1] in ("offscreen", "covered"):
                    words.pop()
                x, y, w, h = (int(v) for v in words[-4:])
                current.controls.append((" ".join(words[1:-4]), x, y, w, h))
            elif line.startswith("layout ") and current is not None:
                self.probe = current
                return current
            elif line.startswith("click "):
                self.clicks.append(line.split(" ", 2)[2])
        return None

    def settle(self, pattern, timeout=20):
        """Waits for two probes in a row showing the same screen that matches `pattern`."""
        deadline = time.monotonic() + timeout
        before = None
        while time.monotonic() < deadline:
            p = self.next_probe()
            if p is None:
                return None
            if re.search(pattern, p.state) and p.same_screen(before):
                return p
            before = p
        raise Failure(f"the screen did not come to rest as {pattern} (last: {before.state if before else '-'})")

    def find_window(self):
        if self.window is None:
            out = self.display.run(["xdotool", "search", "--sync", "--pid", str(self.proc.pid)])
            self.window = out.split()[-1]
        info = self.display.run(["xwininfo", "-id", self.window])
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        client = (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))
        extents = self.display.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
        if m is None and self.display.wm is not None:
            raise Failure("openbox gave the window no frame: " + extents.strip())
        left, right, top, bottom = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
        return client, (client[0] - left, client[1] - top, client[2] + left + right, client[3] + top + bottom)

    def click(self, control):
        """Clicks the control's centre; returns the path of the control that took the click, or None."""
        (cx, cy, cw, ch), _ = self.find_window()
        path, x, y, w, h = control
        mx, my = x + w // 2, y + h // 2
        if not (0 <= mx < cw and 0 <= my < ch):
            raise Failure(f"{path}: its centre ({mx}, {my}) is outside the {cw}x{ch} window")
        taken = len(self.clicks)
        self.display.run(["xdotool", "mousemove", "--sync", str(cx + mx), str(cy + my), "click", "1"])
        deadline = time.monotonic() + 5
        while len(self.clicks) == taken and time.monotonic() < deadline:
            try:
                if self.next_probe(timeout=2) is None:
                    break
            except Failure:
                break
        return self.clicks[taken] if len(self.clicks) > taken else None

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()
        if self.own_data:
            shutil.rmtree(self.data, ignore_errors=True)

    def quit(self):
        """Ends the game as closing the terminal would: it saves and leaves."""
        self.proc.send_signal(signal.SIGTERM)
        if self.proc.wait(30) != 0:
            raise Failure(f"the game ended with {self.proc.returncode} on SIGTERM")


def check_fit(run, where):
    client, frame = run.find_window()
    x, y, w, h = frame
    if x < 0 or y < 0 or x + w > SCREEN_W or y + h > SCREEN_H:
        raise Failure(f"{where}: the window's frame {w}x{h} at {x},{y} is not inside the {SCREEN_W}x{SCREEN_H} screen")
    return client, frame


def reach(run, name, ready, path):
    """Brings a fresh run to the state `expect` by the clicks of `path`; its probe."""
    probe = run.settle(ready)
    if probe is None:
        raise Failure(f"{name}: the game ended before its screen came up")
    for i, step in enumerate(path):
        expect = expected_states[(name,) + tuple(path[:i + 1])]
        target = next((c for c in probe.controls if c[0] == step), None)
        if target is None:
            raise Failure(f"{name}: {step} is gone on the way to {expect}")
        run.click(target)
        probe = run.settle("^" + re.escape(expect) + "$")
        if probe is None:
            raise Failure(f"{name}: the game ended on the way to {expect}")
    return probe


def explore(game, display, workdir, name, args, ready):
    """Clicks every control of the start's screen and of the dialogs those clicks open over it."""
    todo = [[]]  # the clicks from the start to a screen still to explore
    seen = set()
    clicked = 0
    fitted = None
    while todo:
        path = todo.pop(0)
        remaining = None
        while remaining is None or remaining:
            run = Run(game, display, args, workdir)
            try:
                probe = reach(run, name, ready, path)
                if fitted is None:
                    fitted = check_fit(run, name)
                if remaining is None:
                    if probe.state in seen:
                        break
                    seen.add(probe.state)
                    remaining = [c[0] for c in probe.controls]
                    log(f"{name}: {probe.state}: {len(remaining)} controls")
                    if not remaining:
                        raise Failure(f"{name}: {probe.state} shows no control")
                while remaining:
                    wanted = remaining.pop(0)
                    target = next((c for c in probe.controls if c[0] == wanted), None)
                    if target is None:
                        raise Failure(f"{name}, {probe.state}: {wanted} is not there on another start")
                    took = run.click(target)
                    if took != wanted:
                        raise Failure(f"{name}, {probe.state}: a click at the centre of {wanted} {target[1:]} "
                                      f"reached {took or 'nothing'}")
                    clicked += 1
                    after = run.settle(r".", timeout=15)
                    if after is None:
                        break  # the control ended the game
                    if after.same_screen(probe):
                        continue
                    # A dialog or panel it opened over the same scene is explored in its turn.
                    same_scene = after.state.split()[0] == probe.state.split()[0]
                    opened = "panel=" in after.state or "dialog=none" not in after.state
                    if same_scene and opened and after.state not in seen and len(path) < MAX_DEPTH:
                        todo.append(path + [wanted])
                        expected_states[(name,) + tuple(path + [wanted])] = after.state
                    break
            finally:
                run.close()
    return clicked, fitted


# The screen each list of clicks from a start leads to (the start's name first).
expected_states = {}


def stored_window(data):
    db = sqlite3.connect(os.path.join(data, "settings.db"))
    try:
        rows = dict(db.execute("SELECT key, value FROM prefs WHERE key LIKE 'window_%'").fetchall())
    finally:
        db.close()
    return tuple(rows.get(k) for k in ("window_x", "window_y", "window_width", "window_height"))


def wait_for(what, test, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(what)
        time.sleep(0.1)


def desktop_checks(game, workdir, wm):
    """F11 both ways, the size kept, a size too small to read, a second start; with openbox or none."""
    where = "openbox" if wm else "no window manager"
    display = open_display(wm)
    data = tempfile.mkdtemp(dir=workdir)
    try:
        # A first start, which fits the window to its frame as it shows, keeping its frames for a
        # screenshot: the frame read back after the window grew must fit what holds it.
        shot = os.path.join(workdir, "first.png")
        first = subprocess.run([game, "--data-dir", tempfile.mkdtemp(dir=workdir), "--scene", "0", "--frames", "60",
                                "--screenshot", shot], env=display.env, capture_output=True, text=True, timeout=60)
        if first.returncode != 0 or not os.path.isfile(shot):
            raise Failure(f"{where}: a first start with a screenshot ended with {first.returncode}: "
                          f"{first.stderr.strip()[-300:]}")
        run = Run(game, display, ["--scene", "0"], workdir, data)
        try:
            run.settle(r"scene=0")
            client, frame = check_fit(run, where)
            key = lambda k: display.run(["xdotool", "key", "--window", run.window, k])
            key("F11")
            wait_for(f"{where}: F11 did not fill the screen",
                     lambda: run.find_window()[0] == (0, 0, SCREEN_W, SCREEN_H))
            key("F11")
            wait_for(f"{where}: a second F11 did not bring the window back ({run.find_window()[0]})",
                     lambda: run.find_window()[0] == client)
            if not wm:
                # Nobody keeps to the minimum size here; the game raises what is too small to read.
                display.run(["xdotool", "windowsize", run.window, "300", "300"])
                wait_for(f"{where}: a 300x300 window was left so", lambda: run.find_window()[0][2:] == (378, 672))
                display.run(["xdotool", "windowsize", run.window, str(client[2]), str(client[3])])
                wait_for(f"{where}: the window did not take its size back", lambda: run.find_window()[0] == client)
            key("F11")
            wait_for(f"{where}: F11 did not fill the screen", lambda: run.find_window()[0][2:] == (SCREEN_W, SCREEN_H))
            # A second start from the menu, with another window over the game: exit 3 and the game in front.
            cover = subprocess.Popen(["xmessage", "-geometry", "600x700+0+0", "cover"], env=display.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                if wm:
                    wait_for("the covering window did not take the focus",
                             lambda: display.run(["xdotool", "getactivewindow"], check=False).strip() not in ("", run.window))
                second = subprocess.run([game, "--data-dir", data], env=display.env, capture_output=True, text=True,
                                        timeout=30)
                if second.returncode != 3 or "front" not in second.stderr:
                    raise Failure(f"{where}: a second start gave {second.returncode}: {second.stderr.strip()}")
                if wm:
                    wait_for(f"{where}: the second start did not bring the game to the front",
                             lambda: display.run(["xdotool", "getactivewindow"], check=False).strip() == run.window)
            finally:
                cover.kill()
                cover.wait()
            run.quit()  # while in full screen
        finally:
            run.close()
        x, y, w, h = stored_window(data)
        if (w, h) != client[2:] or (x, y) != frame[:2]:
            raise Failure(f"{where}: stored {w}x{h} at {x},{y}; the window was {client[2]}x{client[3]}, "
                          f"its frame at {frame[0]},{frame[1]}")
        # The next start opens where this one was, frame and all: no creep by the title bar.
        again = Run(game, display, ["--scene", "0"], workdir, data)
        try:
            again.settle(r"scene=0")
            if again.find_window() != (client, frame):
                raise Failure(f"{where}: the second run's window is {again.find_window()}, the first's {(client, frame)}")
        finally:
            again.close()
        log(f"{where}: F11 both ways, the windowed size kept ({w}x{h}), a second start raises the game")
    finally:
        display.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--levels-tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--only", help="just the start of this name (home, game, win dialog, ...)")
    opts = parser.parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        message = "not installed: " + ", ".join(missing) + " (scripts/setup.sh installs them)"
        if os.environ.get("GM_REQUIRE_DESKTOP_TOOLS"):
            log("FAILED: " + message)
            return 1
        log("skipped: " + message)
        return 77
    workdir = tempfile.mkdtemp(prefix="gm-laptop-")
    # "More games" and "rate" open an address; here nothing is opened.
    os.makedirs(os.path.join(workdir, "bin"))
    opener = os.path.join(workdir, "bin", "xdg-open")
    with open(opener, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(opener, 0o755)
    failures = []
    if not opts.only or opts.only == "desktop":
        for wm in (True, False):
            try:
                desktop_checks(opts.game, workdir, wm)
            except Failure as e:
                failures.append(str(e))
                log("FAILED: " + str(e))
    display = open_display(True)
    try:
        for name, args, ready in STARTS:
            if opts.only and name != opts.only:
                continue
            try:
                if args is None:
                    args = win_keys(opts.levels_tool, opts.assets)
                clicked, (client, frame) = explore(opts.game, display, workdir, name, args, ready)
                log(f"{name}: {clicked} controls took their click; window {client[2]}x{client[3]} at "
                    f"{client[0]},{client[1]}, frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]}")
            except Failure as e:
                failures.append(str(e))
                log("FAILED: " + str(e))
    finally:
        display.close()
        shutil.rmtree(workdir, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
