# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole seeded game played by mouse on an X display, once by the Linux build and once by the
Windows build under Wine, knowing nothing of either but the window: after every step both
fields' pixels must be the Linux build's, and f1.stt must be byte for byte the Linux build's.
A second game in each other's folders (strategy 2, which reads the statistics) shows that each
build reads the file the other wrote as its own.

  black_box_game.py WINE_RUN PREFIX WINDOWS_GAME LINUX_GAME SCRATCH

WINE_RUN is cmake/run-under-wine.sh; DISPLAY names the X server (run.sh starts one)."""

import os
import struct
import subprocess
import sys
import time

CLIENT_HEIGHT = 333  # the window's designed client area, below the menu bar
# The fields' pictures in the client area: frame panel + image, inside the fields' panel at (7, 7).
MY_FIELD = (7 + 8 + 7, 7 + 35 + 7, 210, 210)
C_FIELD = (7 + 464 + 7, 7 + 35 + 8, 210, 209)
# Centres of the buttons in the client area.
OK_SETTINGS = (246 + 56 + 52, 11 + 224 + 12)
STRATEGY_2 = (246 + 24 + 8, 11 + 128 + 8)
AUTO = (7 + 8 + 112, 7 + 299 + 10)
PLAY = (7 + 8 + 58, 7 + 273 + 10)
TITLE = "Аквастрел"


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def windows_named_title():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"],
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def capture(window):
    """The window's pixels as rows of (r, g, b) bytes, from xwd's dump."""
    data = subprocess.run(["xwd", "-silent", "-id", str(window)], check=True,
                          capture_output=True).stdout
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]
    if bits_per_pixel != 32:
        raise RuntimeError("xwd gave %d bits per pixel" % bits_per_pixel)
    pixels = data[header_size + 12 * ncolors:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
        if byte_order == 0:  # LSB first: B, G, R, unused
            rgb = bytes(b for i in range(0, len(line), 4)
                        for b in (line[i + 2], line[i + 1], line[i]))
        else:
            rgb = bytes(b for i in range(0, len(line), 4) for b in line[i + 1:i + 4])
        rows.append(rgb)
    return width, height, rows


class Game:
    """One copy of the game on the display, driven by mouse and keys."""

    def __init__(self, command, folder, env):
        before = set(windows_named_title())
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while True:
            fresh = [w for w in windows_named_title() if w not in before]
            if fresh:
                self.window = fresh[0]
                break
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("the game's window did not appear: %s" % command)
            time.sleep(0.2)
        time.sleep(1)
        self.others = before | {self.window}
        width, height, _ = capture(self.window)
        self.top = height - CLIENT_HEIGHT  # the menu bar's height
        if width != 703 or self.top <= 0:
            raise RuntimeError("the window is %d x %d" % (width, height))

    def click(self, x, y):
        run("xdotool", "mousemove", "--window", str(self.window), str(x), str(y + self.top),
            "click", "1")

    def fields(self):
        _, _, rows = capture(self.window)
        out = []
        for left, top, w, h in (MY_FIELD, C_FIELD):
            out.append(b"".join(rows[self.top + top + y][3 * left:3 * (left + w)]
                                for y in range(h)))
        return out

    def box(self):
        """A message box of the game, if one is open."""
        fresh = [w for w in windows_named_title() if w not in self.others]
        return fresh[0] if fresh else None

    def close_box(self, box):
        # No window manager: the box gets the keyboard focus directly, then Enter presses OK.
        run("xdotool", "windowfocus", "--sync", str(box))
        run("xdotool", "key", "Return")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def steps(strategy_2):
    """The clicks of one game: settings, random placement, play, then every cell of the
    computer's field row by row until a box names the winner."""
    if strategy_2:
        yield "strategy 2", STRATEGY_2
    yield "settings OK", OK_SETTINGS
    yield "random placement", AUTO
    yield "play", PLAY
    for r in range(10):
        for c in range(10):
            yield ("shot at row %d column %d" % (r, c),
                   (C_FIELD[0] + 21 * c + 10, C_FIELD[1] + 21 * r + 10))


def settle(game, want):
    """The fields and whether a box is open, once the screen shows want (or, without want, once
    two looks agree); the screen may lag behind a click, so it gets some seconds."""
    deadline = time.time() + 10
    last = None
    while True:
        time.sleep(0.2)
        now = (game.fields(), game.box() is not None)
        if now == (want if want is not None else last) or time.time() > deadline:
            return now
        last = now


def play(game, strategy_2, expected=None):
    """Plays to the winner's box and closes it; returns what the screen showed after each step.
    With expected steps, each must show exactly what they showed."""
    frames = []
    for what, (x, y) in steps(strategy_2):
        game.click(x, y)
        want = expected[len(frames)][1] if expected else None
        now = settle(game, want)
        if expected and now != want:
            if now[1] != want[1]:
                raise AssertionError("after %s the box was %s"
                                     % (what, "open" if now[1] else "not open"))
            wrong = [name for name, a, b in zip(("own field", "computer's field"), now[0], want[0])
                     if a != b]
            raise AssertionError("after %s the %s differs from the Linux build's"
                                 % (what, " and ".join(wrong)))
        frames.append((what, now))
        box = game.box()
        if box is not None:
            game.close_box(box)
            want = expected[len(frames)][1] if expected else None
            now = settle(game, want)
            if expected and now != want:
                raise AssertionError(
                    "after the winner's box the fields differ from the Linux build's")
            frames.append(("the winner's box closed", now))
            return frames
    raise AssertionError("no box named a winner after every cell was shot")


def main():
    wine_run, prefix, windows_game, linux_game, scratch = sys.argv[1:6]
    linux_env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    wine_env = dict(os.environ, QT_QPA_PLATFORM="windows",
                    AQUASTREL_WINE_DISPLAY=os.environ["DISPLAY"])
    folders = {name: os.path.join(scratch, name) for name in ("linux", "windows")}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)

    def start(build, folder):
        if build == "linux":
            return Game([linux_game], folder, linux_env)
        return Game([wine_run, prefix, windows_game], folder, wine_env)

    def stats(folder):
        with open(os.path.join(folder, "f1.stt"), "rb") as f:
            return f.read()

    for round_number, strategy_2 in ((1, False), (2, True)):
        if round_number == 2:  # each build in the other's folder, reading the other's file
            folders = {"linux": folders["windows"], "windows": folders["linux"]}
        reference = None
        for build in ("linux", "windows"):
            game = start(build, folders[build])
            try:
                frames = play(game, strategy_2, reference)
            finally:
                time.sleep(0.5)
                game.stop()
            print("game %d, %s build: %d steps" % (round_number, build, len(frames)))
            if reference is None:
                reference = frames
                linux_stats = stats(folders[build])
        if stats(folders["windows"]) != linux_stats:
            raise AssertionError(
                "game %d: the Windows build's f1.stt differs from the Linux build's" % round_number)
        if len(linux_stats) != 800:
            raise AssertionError("f1.stt holds %d bytes" % len(linux_stats))
        print("game %d: every field pixel and f1.stt (800 bytes) the same" % round_number)


if __name__ == "__main__":
    main()
