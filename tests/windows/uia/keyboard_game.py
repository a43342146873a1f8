# SPDX-License-Identifier: GPL-3.0-or-later
"""The start of a game played by keyboard under Wine, read as Windows' screen readers read it:
through Qt's UI Automation providers, with the stand-in uiautomationcore.dll (stand_in.cpp)
in the prefix's system folder writing every event Qt raises and, on request
(request_tree.exe), the tree of providers.

Checked: both fields are lists of 100 items named by coordinate and mark, row by row, whose names
follow the game; each arrow gives one focus event, on the right cell; "OK" and "Играть" put the
focus on А1 of the own field and of the computer's; each placement, refusal, shot, turn of the
computer and F2 raises an event that carries the message's text, and Shift+F2 steps back through
the messages said before, F2 returning to the newest. Every check is made and each failure told;
the exit status is 1 if any failed.

  keyboard_game.py WINE_RUN PREFIX GAME STAND_IN REQUEST_TREE SCRATCH

WINE_RUN is cmake/run-under-wine.sh, PREFIX a fresh Wine prefix, up and with the display that
DISPLAY names (keyboard_game.sh makes both)."""

import os
import re
import shutil
import subprocess
import sys
import time

TITLE = "Аквастрел"
LETTERS = "АБВГДЕЖЗИК"
MY, C = "Ваше поле", "Поле компьютера"
WAIT = 10  # seconds for what a key should bring
# UI Automation's ids for the events and properties that carry text.
NAME, VALUE, LIVE_REGION_CHANGED = "30005", "30045", "20024"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message, flush=True)
    return condition


def cell(row, col):
    return f"{LETTERS[col]}{row + 1}"


class Entry:
    """One line of the stand-in's log: its kind, its fields, and the sender as (type, name) pairs
    from the window down."""

    def __init__(self, line):
        parts = line.split("\t")
        self.kind, self.fields = parts[0], parts[1:]
        self.sender = []
        if self.kind in ("focus", "event", "property", "notification"):
            self.sender = [tuple(p.split(":", 1)) for p in parts[-1].split(" > ")]

    def __repr__(self):
        return "\t".join([self.kind] + self.fields)


class Log:
    def __init__(self, path):
        self.path, self.offset, self.entries = path, 0, []

    def poll(self):
        if not os.path.exists(self.path):
            return
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind(b"\n") + 1
        self.offset += end
        self.entries += [Entry(line) for line in data[:end].decode("utf-8").splitlines()]

    def wait(self, start, found, seconds=WAIT):
        """Polls until found(the entries since start) holds or the time is up; returns those
        entries."""
        deadline = time.monotonic() + seconds
        while True:
            self.poll()
            if found(self.entries[start:]) or time.monotonic() > deadline:
                return self.entries[start:]
            time.sleep(0.05)


def focuses(entries):
    return [e.sender for e in entries if e.kind == "focus"]


def texts(entries):
    """What the events that carry text say: a notification's text, a name or value changed, a
    live region's name."""
    said = []
    for e in entries:
        if e.kind == "notification":
            said.append(e.fields[2])
        elif e.kind == "property" and e.fields[0] in (NAME, VALUE):
            said.append(e.fields[1])
        elif e.kind == "event" and e.fields[0] == LIVE_REGION_CHANGED:
            said.append(e.sender[-1][1])
    return said


def focused(sender, field, name):
    """Whether the sender is the item named so in the list named field (field None: a control
    named name)."""
    if field is None:
        return sender[-1][1] == name
    return sender[-1] == ("listitem", name) and len(sender) > 1 and sender[-2] == ("list", field)


class Player:
    def __init__(self, log):
        self.log = log
        self.presses = []  # (key, where its entries start) of each key pressed
        self.moves = []  # (index in presses, the cell's name) of each move of the focus cell
        self.history = []  # the messages heard, oldest first, but those repeated by F2 keys

    def key(self, key, focus=None, message=None, what=None, repeat=False):
        """Presses the key and waits for what it should bring: the focus, as (field, name), on
        the last focus event; a message matching the pattern, whole, kept in the history unless
        it is a repeat. Returns the message."""
        start = len(self.log.entries)
        self.presses.append((key, start))
        subprocess.run(["xdotool", "key", key], check=True)
        what = what or key

        def heard(entries):
            return [t for t in texts(entries) if re.fullmatch(message, t)] if message else []

        def done(entries):
            at = focuses(entries)
            focus_ok = not focus or (at and focused(at[-1], *focus))
            return focus_ok and (not message or heard(entries))

        entries = self.log.wait(start, done)
        if focus:
            at = focuses(entries)
            check(at and focused(at[-1], *focus),
                  f"after {what} the focus is not on {focus[1]} ({focus[0] or 'a control'}): "
                  f"{[s[-2:] for s in at]}")
        if message:
            said = heard(entries)
            if check(said, f"after {what} no event carries a message like {message!r}: "
                           f"{texts(entries) or 'no text at all'}"):
                print(f"{what}: {said[-1]}", flush=True)
                if not repeat:
                    self.history.append(said[-1])
                return said[-1]
        return None

    def move(self, key, field, name):
        self.moves.append((len(self.presses), name))
        self.key(key, (field, name))

    def tab_to(self, name):
        for _ in range(8):
            start = len(self.log.entries)
            self.presses.append(("Tab", start))
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            at = focuses(self.log.wait(start, focuses))
            if at and at[-1][-1][1] == name:
                return
        sys.exit(f"Tab never reached {name!r}")

    def each_move_one_focus(self):
        """Each move of the focus cell gave one focus event, on that cell, up to the next key."""
        for index, name in self.moves:
            key, start = self.presses[index]
            end = self.presses[index + 1][1] if index + 1 < len(self.presses) else None
            at = [s[-1][1] for s in focuses(self.log.entries[start:end])]
            check(at == [name], f"{key} onto {name} gave the focus events {at}")


def request_tree(wine_run, prefix, request, log):
    """The providers below the window's root as (depth, type, name), from the stand-in."""
    start = len(log.entries)
    done = subprocess.run([wine_run, prefix, request]).returncode == 0
    check(done, "the window did not answer the request for its root object")
    entries = log.wait(start, lambda es: any(e.kind == "tree-end" for e in es))
    nodes = [(int(e.fields[0]), e.fields[1], e.fields[2]) for e in entries if e.kind == "node"]
    check(nodes, "no tree of providers was written")
    return nodes


def lists(nodes, name):
    """The item names of each list so named, in tree order."""
    found = []
    for i, (depth, kind, label) in enumerate(nodes):
        if kind == "list" and label == name:
            items = []
            for d, k, n in nodes[i + 1:]:
                if d <= depth:
                    break
                if d == depth + 1:
                    items.append(n if k == "listitem" else f"<{k}> {n}")
            found.append(items)
    return found


def field_items(nodes, field):
    """The field's 100 items as marks by row and column, checked to be named row by row."""
    found = lists(nodes, field)
    if not check(found, f'no list named "{field}" in the tree'):
        return None
    items = found[0]
    if not check(len(items) == 100, f'"{field}" has {len(items)} items, not 100'):
        return None
    marks = {}
    for i, item in enumerate(items):
        m = re.fullmatch(r"(.\d+), (вода|корабль|ранен|убит|мимо)", item)
        row, col = divmod(i, 10)
        if not check(m and m.group(1) == cell(row, col),
                     f'item {i} of "{field}" is "{item}", not {cell(row, col)} with its mark'):
            return None
        marks[row, col] = m.group(2)
    return marks


def start_game(wine_run, prefix, game, folder, log_path):
    env = dict(os.environ, AQUASTREL_WINE_DISPLAY=os.environ["DISPLAY"],
               QT_QPA_PLATFORM="windows", AQUASTREL_WINE_DLL_OVERRIDES="uiautomationcore=n",
               AQUASTREL_UIA_LOG="Z:" + log_path.replace("/", "\\"))
    process = subprocess.Popen([wine_run, prefix, game], cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                             capture_output=True, text=True).stdout.split()
        if out:
            return process, int(out[0])
        time.sleep(0.2)
    sys.exit("the game's window did not appear")


def play(player, tree):
    # The settings: the computer moves first. The check box's toggle tells that keys arrive.
    start = len(player.log.entries)
    subprocess.run(["xdotool", "key", "space"], check=True)
    toggled = player.log.wait(start, lambda es: any(e.kind == "property" for e in es))
    if not any(e.kind == "property" for e in toggled):
        sys.exit('Space on "Делать первый ход" raised nothing: the keys do not reach the game')

    player.key("Return", (MY, "А1, вода"), r"Расставьте корабли на своём поле", '"OK"')
    nodes = tree()
    for field in (MY, C):
        marks = field_items(nodes, field)
        check(marks and set(marks.values()) == {"вода"}, f'"{field}" is not all water to begin')

    # A placement, a refusal, then the focus cell walked with the arrows and the jump keys.
    player.key("space", message="Четырехпалубный: А1–А4", what="placing a ship")
    player.key("space", message="Нельзя: такие корабли кончились", what="a refused placement")
    for key, row, col, mark in (("Right", 0, 1, "вода"), ("Down", 1, 1, "вода"),
                                ("Left", 1, 0, "корабль"), ("Up", 0, 0, "корабль"),
                                ("ctrl+End", 9, 9, "вода"), ("Home", 9, 0, "вода"),
                                ("ctrl+Home", 0, 0, "корабль")):
        player.move(key, MY, f"{cell(row, col)}, {mark}")
    marks = field_items(tree(), MY)
    ship = {(r, 0) for r in range(4)}
    check(marks and {rc for rc, m in marks.items() if m == "корабль"} == ship,
          "the own field's names do not show the ship at А1–А4")

    # The automatic placement puts the focus on "Играть", which opens the battle on the
    # computer's field: the computer shoots first, then it is the player's turn.
    player.tab_to("Автоматическая расстановка")
    player.key("space", (None, "Играть"),
               "Корабли расставлены автоматически, можно нажать «Играть»",
               "the automatic placement")
    player.key("Return", (C, "А1, вода"), r"Бой начался\. Компьютер: [^.]+\. Ваш ход\. .+",
               '"Играть" (the computer opens)')

    # Shots along the first row until one misses, which gives the turn to the computer.
    computer_turn = None
    for col in range(10):
        if col:
            player.move("Right", C, f"{cell(0, col)}, вода")
        said = player.key("space", message=rf"{cell(0, col)}, (мимо|ранен|убит)(\. .*)?",
                          what=f"a shot at {cell(0, col)}")
        if said is None or said.startswith(f"{cell(0, col)}, мимо"):
            computer_turn = said
            break
    check(computer_turn and re.fullmatch(r".+, мимо\. Компьютер: [^.]+(\. Ваш ход)?(\. .+)?",
                                         computer_turn),
          f"the miss and the computer's turn were told as {computer_turn!r}")
    # F2 says the newest message again; Shift+F2 the one before, then the one before that; F2
    # comes back to the newest.
    said = player.history
    newest = re.escape(said[-1]) if said else r".+"
    player.key("F2", message=newest, what="F2", repeat=True)
    for back in (2, 3):
        player.key("shift+F2", message=re.escape(said[-back]) if len(said) >= back else r".+",
                   what=f"Shift+F2 ({back - 1} back)", repeat=True)
    player.key("F2", message=newest, what="F2 after Shift+F2", repeat=True)

    player.each_move_one_focus()
    nodes = tree()
    marks = field_items(nodes, MY)
    ships = [m for m in (marks or {}).values() if m in ("корабль", "ранен", "убит")]
    check(len(ships) == 20, f"the own field's names show {len(ships)} cells of ships, not 20")
    shot = field_items(nodes, C)
    check(shot and shot[0, 0] != "вода", "the computer's field's names do not show the shot at А1")


def main():
    wine_run, prefix, game, stand_in, request, scratch = map(os.path.abspath, sys.argv[1:7])
    shutil.copyfile(stand_in, os.path.join(prefix, "drive_c/windows/system32/uiautomationcore.dll"))
    log_path = os.path.join(scratch, "uia.log")
    folder = os.path.join(scratch, "game")
    os.makedirs(folder)
    log = Log(log_path)
    process, window = start_game(wine_run, prefix, game, folder, log_path)
    try:
        # The first request for the root turns Qt's accessibility on.
        nodes = request_tree(wine_run, prefix, request, log)
        check(any(kind == "window" and name == TITLE for _, kind, name in nodes),
              f"the tree's top is not the window {TITLE!r}")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
        play(Player(log), lambda: request_tree(wine_run, prefix, request, log))
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
    if failures:
        print(f"{len(failures)} checks failed; what the stand-in wrote but the trees:", flush=True)
        log.poll()
        for e in log.entries:
            if e.kind not in ("node", "tree-begin", "tree-end"):
                print("  " + repr(e))
        sys.exit(1)
    print(f"UI Automation: fields, focus and messages as expected ({len(log.entries)} log lines)")


if __name__ == "__main__":
    main()
