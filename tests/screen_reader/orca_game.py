# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game played from the keyboard under Orca, checked by what Orca says.

Starts speech-dispatcher with a silent output module, Orca with a fresh profile and its debug
log, then the game; types keys with xdotool as a blind player would and waits, each time within
a limit, for Orca's "SPEECH OUTPUT" lines that the step must bring. The player takes the
computer's moving first, places two ships by hand and hears the refusals, starts again, lets the
fleet be placed automatically, goes over the own field in the battle and fires, choosing each
cell from what it heard, until the winner's box; then checks where the focus went.
In the English session the player, with Orca running, gives the game a Russian voice with the
command the package ships (aquastrel-russian-voice); Orca switches to it in the game by itself,
and another program started after the game is read in English. The Russian session is a
shorter game under Orca in Russian.
Usage: orca_game.py GAME WORK_DIRECTORY en|ru (inside a private D-Bus session, with DISPLAY set).
Everything it starts is stopped at the end; the caller's process namespace catches the rest."""
import codecs
import os
import re
import signal
import subprocess
import sys
import time

LETTERS = "АБВГДЕЖЗИК"
MARK = r"вода|корабль|ранен|убит|мимо"
# One cell as Orca reads it: its name with its mark, nothing else.
CELL = re.compile(rf"^([А-К](?:10|[1-9])), ({MARK})\.?$")
STEP_LIMIT = 30  # seconds for one step's utterances, generous for a loaded machine


def name(row, col):
    return f"{LETTERS[col]}{row + 1}"


class Speech:
    """What Orca said, read from its debug log as it grows."""

    def __init__(self, log):
        self.log = log
        self.offset = 0
        # The log grows while it is read: a read may end inside a letter, whose other bytes
        # come with the next read.
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.rest = ""
        self.said = []  # every utterance in order
        self.languages = []  # the language speech-dispatcher was given for each utterance
        self.mark = 0  # utterances before this one belong to earlier steps
        self.step_start = 0  # where the utterances of the last key begin
        self.braille = []  # every line shown on the braille display, in order
        self.braille_mark = 0  # lines before this one belong to earlier steps

    def poll(self):
        try:
            with open(self.log, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        text = self.rest + self.decoder.decode(data)
        # An utterance may span lines (a message box's text); a braille line or a voice's line
        # is one line, and its pattern reaches no further. Keep what is not yet closed.
        last = 0
        for m in re.finditer(r"SPEECH OUTPUT: '(.*?)' ?\{|BRAILLE LINE:  '([^\n]*)'\n"
                             r"|SD rate [^\n]*language ([\w-]+)\n", text, re.S):
            if m.group(1) is not None:
                self.said.append(m.group(1))
                self.languages.append(None)
                print(f"  orca: {m.group(1)!r}", flush=True)
            elif m.group(2) is not None:
                self.braille.append(m.group(2))
            elif self.languages:
                self.languages[-1] = m.group(3)
            last = m.end()
        cut = max(text.rfind(marker, last)
                  for marker in ("SPEECH OUTPUT: ", "BRAILLE LINE: ", "SD rate "))
        self.rest = text[cut:] if cut >= 0 else ""

    def step(self):
        """The utterances since the last step began, and a new step begins."""
        self.poll()
        heard = self.said[self.mark:]
        self.mark = self.step_start = len(self.said)
        self.braille_mark = len(self.braille)
        return heard

    def wait_braille(self, what, text, seconds=STEP_LIMIT):
        """Waits for a braille line of this step that holds the text."""
        deadline = time.monotonic() + seconds
        while not any(text in line for line in self.braille[self.braille_mark:]):
            if time.monotonic() > deadline:
                fail(f"the braille display did not show {what} within {seconds} s; it showed "
                     f"{self.braille[self.braille_mark:]!r}")
            time.sleep(0.02)
            self.poll()

    def wait(self, what, found, seconds=STEP_LIMIT, or_none=False):
        """Waits for an utterance of this step for which found gives something true; returns it
        and keeps the utterances after it for the next wait. Fails at the limit, or gives None
        when or_none is set."""
        deadline = time.monotonic() + seconds
        start = self.mark
        while True:
            self.poll()
            for i in range(start, len(self.said)):
                result = found(self.said[i])
                if result:
                    self.mark = i + 1
                    return result
            if time.monotonic() > deadline:
                if or_none:
                    return None
                fail(f"Orca did not say {what} within {seconds} s; it said "
                     f"{self.said[start:]!r}")
            time.sleep(0.02)


def fail(message):
    print(f"FAIL: {message}", flush=True)
    raise SystemExit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Player:
    def __init__(self, speech, env):
        self.speech = speech
        self.env = env
        self.moved_at = None  # where the utterances of the last move of the focus cell begin

    def key(self, key):
        # A move of the focus cell reads one cell, up to the next key: never a row or column.
        if self.moved_at is not None:
            self.speech.poll()
            cells = [u for u in self.speech.said[self.moved_at:] if CELL.match(u)]
            check(len(cells) == 1, f"one move read {cells!r}")
            self.moved_at = None
        self.speech.step()
        subprocess.run(["xdotool", "key", key], env=self.env, check=True)

    def press(self, key, what, found):
        self.key(key)
        return self.speech.wait(what, found)

    def note(self, key, pattern):
        """Presses the key and waits for the window's message matching pattern, said as it is
        (no "notification" before it) and flashed on the braille display."""
        regex = re.compile(pattern)

        def told(u):
            text = u.rstrip(".")
            return regex.search(text) and text
        text = self.press(key, f"a message like {pattern!r}", told)
        self.speech.wait_braille(f"the message {text!r}", text)
        return text

    def braille_after_flash(self, message, cell):
        """Once the message's flash on the braille display is over (5 s, Orca's default), the line
        shows the focus cell again as it is now."""
        speech = self.speech
        shown = max(i for i, line in enumerate(speech.braille) if message in line)
        deadline = time.monotonic() + 5 + STEP_LIMIT
        while len(speech.braille) <= shown + 1:
            check(time.monotonic() < deadline, f"the braille display kept {message!r}")
            time.sleep(0.05)
            speech.poll()
        after = speech.braille[shown + 1]
        check(cell in after,
              f"after the message the braille display showed {after!r}, not {cell!r}")
        spoken = [u for u in speech.said[speech.step_start:] if CELL.match(u)]
        check(not spoken, f"the changed cell was spoken as well: {spoken!r}")

    def note_after_focus(self, key, pattern, *focus):
        """Presses the key and waits for the message; before it, Orca read the new focus: an
        utterance beginning with each of focus, in order."""
        start = self.speech.mark
        text = self.note(key, pattern)
        before = self.speech.said[start:self.speech.mark - 1]
        at = 0
        for expected in focus:
            while at < len(before) and not before[at].startswith(expected):
                at += 1
            check(at < len(before), f"after {key} Orca did not read {expected!r} before the "
                                    f"message; it said {before!r}")
        return text

    def key_cuts_and_repeat_says(self, message):
        """A key pressed at once after a message cuts it off; the repeat key says it again, whole,
        in speech and braille."""
        self.key("shift")
        self.speech.wait("the key", lambda u: u.endswith(" "))
        heard = self.press("F2", "the message again", lambda u: u.rstrip(".") == message and u)
        check(heard.rstrip(".") == message, f"the repeat key said {heard!r}, not {message!r}")
        self.speech.wait_braille("the message again", message)

    def recall(self, key, message):
        """A key that says an earlier message again: that one, whole."""
        message = message.rstrip(".")
        heard = self.press(key, f"{message!r} again", lambda u: u.rstrip(".") == message and u)
        check(heard.rstrip(".") == message, f"{key} said {heard!r}, not {message!r}")

    def new_game_from_menu(self):
        """F10 opens the menu at "Новая игра"; the new game hands the focus to the settings'
        first control, read at once and named by Where Am I."""
        self.press("F10", '"Новая игра"', lambda u: "Новая игра" in u)
        self.press("Return", '"Делать первый ход"', lambda u: "Делать первый ход" in u)
        where = self.press("KP_Enter", "where the focus is", lambda u: not u.endswith(" ") and u)
        check("Делать первый ход" in where, f"after a new game the focus is on {where!r}")

    def cell(self, key, row, col, marks=MARK):
        """Presses a key that moves the focus cell and checks that exactly the cell is read."""
        def read(u):
            m = CELL.match(u)
            return m and m.groups()
        got = self.press(key, f"the cell {name(row, col)}", read)
        self.moved_at = self.speech.mark - 1
        check(got[0] == name(row, col), f"{key} read {got[0]}, not {name(row, col)}")
        check(re.fullmatch(marks, got[1]), f"{name(row, col)} read {got[1]}, not {marks}")
        self.speech.wait_braille(f"the cell {name(row, col)}", f"{got[0]}, {got[1]}")
        return got[1]

    def enter_field(self, key, field, row, col, marks=MARK):
        """Tab or Shift+Tab into a field: its name once, then the focus cell alone."""
        self.key(key)
        start = self.speech.mark
        self.speech.wait(f'"{field}"', lambda u: u.startswith(field))
        mark = self.speech.wait(f"the focus cell {name(row, col)}",
                                lambda u: (lambda m: m and m.groups())(CELL.match(u)))
        named = [u for u in self.speech.said[start:self.speech.mark] if field in u]
        check(len(named) == 1, f"entering {field} said its name {len(named)} times")
        check(mark[0] == name(row, col), f"entering {field} read {mark[0]}")
        check(re.fullmatch(marks, mark[1]), f"{mark[0]} read {mark[1]}")
        return mark[1]

    def tab_to(self, label, key="Tab"):
        """Tabs until Orca reads the control; each Tab says something within the limit."""
        for _ in range(12):
            self.key(key)
            self.speech.wait(f"something after {key}", lambda u: not u.endswith(" "))
            self.speech.mark -= 1
            if self.speech.wait(f'"{label}"', lambda u: u.startswith(label), 2, or_none=True):
                return
        fail(f"{key} never reached {label}")


def summary_counts(summary):
    """Shots, hits and ships sunk in "5 выстрелов, 4 попадания, убиты два однопалубных и
    двухпалубный"."""
    m = re.fullmatch(r"(\d+) выстрел(?:а|ов)?, (?:попаданий нет|(\d+) попадани(?:е|я|й))"
                     r"(?:, (убиты?) ([а-я, ]+))?", summary)
    check(m, f"the computer's turn was summed up as {summary!r}")
    sunk = 0
    for group in re.split(r", | и ", m.group(4)) if m.group(4) else []:
        g = re.fullmatch(r"(?:(два|три|четыре) ([а-я]+палубных)|([а-я]+палубный))", group)
        check(g, f"a ship sunk was told as {group!r} in {summary!r}")
        sunk += ("два", "три", "четыре").index(g.group(1)) + 2 if g.group(1) else 1
    if sunk:
        check(m.group(3) == ("убит" if sunk == 1 else "убиты"), f"{summary!r} does not agree")
    return int(m.group(1)), int(m.group(2) or 0), sunk


class Battle:
    """The computer's field as the player knows it from what was said, and where to shoot."""

    def __init__(self, player):
        self.player = player
        self.known = {}  # (row, col) -> "мимо", "ранен", "убит"
        self.at = (0, 0)
        self.results = set()
        self.computer_turns = 0
        self.my_hits = 0
        self.computer_hits = 0
        self.interrupted = False  # a key has cut the computer's turn off once
        self.sunk_named = set()  # the ships the player's kills named
        self.turn_to_recall = None  # a computer's turn told, to be asked back after the next shot
        self.recalled = False

    def mark_of(self, cell):
        return self.known.get(cell, "вода")

    def move_to(self, row, col):
        r, c = self.at
        while (r, c) != (row, col):
            if c != col:
                c += 1 if col > c else -1
                key = "Right" if col > self.at[1] else "Left"
            else:
                r += 1 if row > r else -1
                key = "Down" if row > self.at[0] else "Up"
            self.player.cell(key, r, c, self.mark_of((r, c)))
            self.at = (r, c)

    def target(self):
        hits = [cell for cell, mark in self.known.items() if mark == "ранен"]
        candidates = []
        if hits:
            rows = {r for r, _ in hits}
            cols = {c for _, c in hits}
            if len(hits) > 1 and len(rows) == 1:
                r = hits[0][0]
                candidates = [(r, min(cols) - 1), (r, max(cols) + 1)]
            elif len(hits) > 1:
                c = hits[0][1]
                candidates = [(min(rows) - 1, c), (max(rows) + 1, c)]
            else:
                r, c = hits[0]
                candidates = [(r - 1, c), (r, c + 1), (r + 1, c), (r, c - 1)]
        else:
            candidates = [(r, c) for r in range(10) for c in range(10) if (r + c) % 2 == 0]
            candidates += [(r, c) for r in range(10) for c in range(10) if (r + c) % 2 == 1]
            ar, ac = self.at
            candidates.sort(key=lambda rc: abs(rc[0] - ar) + abs(rc[1] - ac))
        for r, c in candidates:
            if 0 <= r < 10 and 0 <= c < 10 and (r, c) not in self.known:
                return r, c
        fail(f"no cell left to shoot at: {self.known}")

    def sink(self, cell):
        """The ship through cell is sunk: its parts and the water around it are known."""
        ship, todo = set(), [cell]
        while todo:
            r, c = todo.pop()
            if (r, c) in ship:
                continue
            ship.add((r, c))
            for n in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
                if self.known.get(n) == "ранен":
                    todo.append(n)
        for r, c in ship:
            self.known[(r, c)] = "убит"
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    n = (r + dr, c + dc)
                    if 0 <= n[0] < 10 and 0 <= n[1] < 10 and n not in self.known:
                        self.known[n] = "мимо"

    def shoot(self):
        """Fires at the next cell and checks what is said: the shot at once, then the
        computer's shots in order and the turn coming back. Returns whether the game is over."""
        row, col = self.target()
        self.move_to(row, col)
        said = self.player.note("space", rf"^{name(row, col)}, ")
        m = re.fullmatch(rf"{name(row, col)}, ({MARK})(?: ([а-я]+палубный))?"
                         rf"(?:\. Компьютер: ([^.]*))?(\. Ваш ход)?(?:\. (.*))?", said)
        check(m, f"the shot was told as {said!r}")
        result, ship, summary, turn_back, computer = m.groups()
        check(bool(ship) == (result == "убит"), f"the ship sunk was told as {said!r}")
        check(bool(summary) == bool(computer), f"the computer's turn was told as {said!r}")
        if computer and not self.interrupted:
            self.interrupted = True
            self.player.key_cuts_and_repeat_says(said)
        if not self.known:  # the first shot: the braille line then shows its new mark
            self.player.braille_after_flash(said, f"{name(row, col)}, {result}")
        if ship:
            self.sunk_named.add(ship)
        check(result in ("мимо", "ранен", "убит"), f"the shot's result was {result!r}")
        self.results.add(result)
        if result == "мимо":
            self.known[(row, col)] = "мимо"
        else:
            self.my_hits += 1
            self.known[(row, col)] = "ранен"
            check(not computer, f"the computer shot after a hit: {said!r}")
            if result == "убит":
                self.sink((row, col))
        if computer:
            self.computer_turns += 1
            shots = computer.split("; ")
            for shot in shots:
                check(re.fullmatch(r"[А-К](?:10|[1-9]), (мимо|ранен|убит)", shot),
                      f"a computer's shot was told as {shot!r}")
            hits = sum(not s.endswith("мимо") for s in shots)
            self.computer_hits += hits
            sunk = sum(s.endswith("убит") for s in shots)
            check(summary_counts(summary) == (len(shots), hits, sunk),
                  f"the summary {summary!r} does not count the shots {shots!r}")
            # The computer shoots until it misses, unless the game ends first.
            check(shots[-1].endswith("мимо") or self.computer_hits >= 20,
                  f"the computer's turn ended on a hit: {said!r}")
        over = self.my_hits >= 20 or self.computer_hits >= 20
        if result == "мимо":
            check(bool(turn_back) != over, f"the turn back was wrongly told: {said!r}")
        if over or self.recalled:
            return over
        if self.turn_to_recall:
            # A shot fired at once after the computer's turn: Shift+F2 brings that turn back
            # whole, F2 the newest message again.
            self.player.recall("shift+F2", self.turn_to_recall)
            self.player.recall("F2", said)
            self.recalled = True
        elif computer and self.interrupted:
            self.turn_to_recall = said
        return over


def start(env, work):
    """speech-dispatcher with its dummy output module (libao finds no sound card and plays
    nowhere), then Orca."""
    conf = os.path.join(work, "speechd")
    os.makedirs(conf)
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
    socket = os.path.join(env["XDG_RUNTIME_DIR"], "speechd.sock")
    env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
    logs = os.path.join(work, "speechd-log")
    os.makedirs(logs)
    children = [subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
         "--communication-method", "unix_socket", "--socket-path", socket, "--log-dir", logs],
        env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "speechd.err"), "w"))]
    deadline = time.monotonic() + 20
    while not os.path.exists(socket):
        check(time.monotonic() < deadline and children[0].poll() is None,
              "speech-dispatcher did not start")
        time.sleep(0.05)
    here = os.path.dirname(os.path.abspath(__file__))
    children.append(subprocess.Popen(
        ["/usr/bin/python3", os.path.join(here, "orca_line_log.py"),
         "--debug-file", os.path.join(work, "orca-debug.log")],
        env=env, stdout=open(os.path.join(work, "orca.out"), "w"), stderr=subprocess.STDOUT))
    return children


SIZE = re.compile(r"^(Четырехпалубный|Двухпалубный|Трехпалубный|Однопалубный)\.$")


def place_the_rest(player, speech):
    """The other eight ships by hand, upright, each size chosen with Tab and the arrows: the
    tenth tells that the fleet stands and "Играть" is ready."""
    ships = {(r, 0) for r in range(4)} | {(0, 2), (1, 2)}
    at = [1, 0]

    def mark(row, col):
        return "корабль" if (row, col) in ships else "вода"

    def go(row, col):
        while at != [row, col]:
            if at[1] != col:
                key = "Right" if col > at[1] else "Left"
                at[1] += 1 if col > at[1] else -1
            else:
                key = "Down" if row > at[0] else "Up"
                at[0] += 1 if row > at[0] else -1
            player.cell(key, at[0], at[1], mark(*at))

    def choose(size):
        player.key("Tab")
        for _ in range(5):
            said = speech.wait("a ship's size",
                               lambda u: (lambda m: m and m.group(1))(SIZE.match(u)))
            state = speech.wait("its state", lambda u: u.endswith("radio button") and u)
            if said == size:
                break
            player.key("Down")
        else:
            fail(f"the arrows never reached {size}")
        if state.startswith("not"):
            player.press("space", '"selected"', lambda u: u.startswith("selected"))
        player.enter_field("shift+Tab", "Ваше поле", at[0], at[1], mark(*at))

    plan = [("Трехпалубный", 3, 0, 4), ("Трехпалубный", 3, 0, 6), ("Двухпалубный", 2, 0, 8),
            ("Двухпалубный", 2, 5, 0), ("Однопалубный", 1, 5, 2), ("Однопалубный", 1, 5, 4),
            ("Однопалубный", 1, 5, 6), ("Однопалубный", 1, 5, 8)]
    for i, (size, length, row, col) in enumerate(plan):
        if i == 0 or plan[i - 1][0] != size:
            choose(size)
        go(row, col)
        told = player.note("space", rf"^{size}: ")
        expected = f"{size}: {name(row, col)}"
        if length > 1:
            expected += f"–{name(row + length - 1, col)}"
        if i == len(plan) - 1:
            expected += ". Все корабли расставлены, можно нажать «Играть»"
        check(told == expected, f"the ship was told as {told!r}, not {expected!r}")
        ships |= {(row + k, col) for k in range(length)}


def play(player, speech):
    # The settings: the computer moves first.
    speech.wait('the first focus, "Делать первый ход"', lambda u: "Делать первый ход" in u)
    player.press("space", '"not checked"', lambda u: u.startswith("not checked"))
    # The placement is played on the own field: the focus goes there, at А1.
    player.note_after_focus("Return", r"^Расставьте корабли", "Ваше поле", "А1, вода")

    # Placement by hand on the player's field, with the refusals and their reasons.
    check(player.note("space", r"^Четырехпалубный") == "Четырехпалубный: А1–А4",
          "the four-deck ship was not told as А1–А4")
    player.braille_after_flash("Четырехпалубный: А1–А4", "А1, корабль")
    player.note("space", r"^Нельзя: такие корабли кончились$")
    player.tab_to("Двухпалубный")
    player.press("space", '"selected"', lambda u: u.startswith("selected"))
    player.enter_field("shift+Tab", "Ваше поле", 0, 0, "корабль")
    player.cell("Right", 0, 1, "вода")
    player.note("space", r"^Нельзя: корабли касаются$")
    player.cell("Right", 0, 2, "вода")
    check(player.note("space", r"^Двухпалубный") == "Двухпалубный: В1–В2",
          "the two-deck ship was not told as В1–В2")
    player.cell("ctrl+End", 9, 9, "вода")
    player.note("space", r"^Нельзя: не помещается$")
    player.cell("Home", 9, 0, "вода")
    player.cell("End", 9, 9, "вода")
    player.cell("ctrl+Home", 0, 0, "корабль")
    player.cell("Down", 1, 0, "корабль")
    place_the_rest(player, speech)

    # Again from an empty field, then the whole fleet at random.
    player.tab_to("Заново")
    player.note("space", r"^Поле очищено")
    player.tab_to("Автоматическая расстановка")
    # The fleet stands: the focus goes on to "Играть".
    player.note_after_focus("space", r"^Корабли расставлены автоматически, можно нажать «Играть»$",
                            "Играть")

    # The battle: the computer opens it, and the turn comes back; the focus is on the computer's
    # field, at А1, and the message comes after it.
    opening = player.note_after_focus("Return", r"^Бой начался", "Поле компьютера", "А1, вода")
    m = re.fullmatch(r"Бой начался\. Компьютер: ([^.]*)\. Ваш ход\. (.*)", opening)
    check(m, f"the computer's opening was told as {opening!r}")
    shots = m.group(2).split("; ")
    check(summary_counts(m.group(1))[0] == len(shots), f"the opening was told as {opening!r}")
    first_shot = shots[0]
    shot_cell, shot_mark = first_shot.split(", ")

    # The own field, disabled after the automatic placement, is read from the keyboard: the
    # computer's first shot reads there as it was told.
    player.enter_field("Tab", "Ваше поле", 0, 0)
    row, col = int(shot_cell[1:]) - 1, LETTERS.index(shot_cell[0])
    r = c = 0
    while (r, c) != (row, col):
        if c != col:
            c += 1
            player.cell("Right", r, c)
        else:
            r += 1
            player.cell("Down", r, c)
    check(player.speech.said[player.speech.mark - 1].rstrip(".").endswith(first_shot),
          f"the own field does not read {first_shot!r}")
    player.enter_field("shift+Tab", "Поле компьютера", 0, 0, "вода")

    battle = Battle(player)
    for _ in range(100):
        if battle.shoot():
            break
    else:
        fail("no winner after 100 shots")
    check(battle.results == {"мимо", "ранен", "убит"},
          f"the player's shots were told only as {battle.results}")
    check(battle.computer_turns >= 1, "no turn of the computer was told")
    check(len(battle.sunk_named) > 1, f"the player's kills named only {battle.sunk_named}")

    # The winner's box is read; once it is closed the focus is on the window, not a field.
    speech.wait("the winner's box", lambda u: "Победитель - " in u)
    speech.wait_braille("the winner's box", "Победитель - ")
    # Where Am I on the box's button reads the box's text with it.
    player.press("KP_Enter", "where the focus is", lambda u: u.startswith("OK push button"))
    speech.wait("the box's text after its button", lambda u: "Победитель - " in u)
    # Once the box is closed, the winner again, then what comes next.
    player.note("Return", r"^Победитель - .*\. Игра окончена")
    speech.wait("the window, active again", lambda u: u.startswith("Аквастрел frame"))
    # Tab finds nothing to read; Orca's "where am I" (keypad Enter) then tells the focus: the
    # window.
    player.key("Tab")
    where = player.press("KP_Enter", "where the focus is", lambda u: not u.endswith(" ") and u)
    check("Аквастрел" in where, f"after the game the focus is on {where!r}")
    late = [u for u in speech.said[speech.mark - 1:] if CELL.match(u) or "поле" in u.lower()]
    check(not late, f"after the game Orca read a field: {late!r}")
    player.new_game_from_menu()
    check(battle.recalled, "no computer's turn was asked back")
    print(f"the game ended after {len(battle.known)} cells known, {battle.my_hits} hits of the "
          f"player and {battle.computer_hits} of the computer", flush=True)
    in_russian(speech)
    other_program_in_english(player, speech)


def in_russian(speech):
    """Orca started in the session's language, and read every cell with a Russian voice."""
    cells = [language for u, language in zip(speech.said, speech.languages) if CELL.match(u)]
    check(cells and all(language and language.startswith("ru") for language in cells),
          f"the cells were read in {set(cells)!r}, not in Russian")


def other_program_in_english(player, speech):
    """Another program, once the game is left, is read with the desktop's English voice: the
    Russian voice was the game's alone."""
    speech.step()
    here = os.path.dirname(os.path.abspath(__file__))
    other = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "other_program.py")],
                             env=player.env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        speech.wait('the other program\'s button, "Press me"', lambda u: "Press me" in u)
        said = speech.mark - 1
        deadline = time.monotonic() + STEP_LIMIT
        while speech.languages[said] is None and time.monotonic() < deadline:
            time.sleep(0.02)
            speech.poll()
        language = speech.languages[said]
        check(language and language.startswith("en"),
              f"the other program was read in {language!r}, not in English")
    finally:
        other.terminate()
        other.wait(5)


def play_in_russian(player, speech):
    """A short game under Orca in Russian: placement, the automatic fleet, the battle's start
    and one shot, each told in Russian and the cells shown in braille."""
    speech.wait('the first focus, "Делать первый ход"', lambda u: "Делать первый ход" in u)
    player.note_after_focus("Return", r"^Расставьте корабли", "Ваше поле", "А1, вода")
    player.cell("Right", 0, 1, "вода")
    check(player.note("space", r"^Четырехпалубный") == "Четырехпалубный: Б1–Б4",
          "the four-deck ship was not told as Б1–Б4")
    player.braille_after_flash("Четырехпалубный: Б1–Б4", "Б1, корабль")
    player.tab_to("Автоматическая расстановка")
    player.note_after_focus("space", r"^Корабли расставлены автоматически, можно нажать «Играть»$",
                            "Играть")
    check(player.note_after_focus("Return", r"^Бой начался", "Поле компьютера", "А1, вода")
          == "Бой начался. Ваш ход", "the battle's start was not told")
    shot = player.note("space", r"^А1, (мимо|ранен|убит)")
    player.braille_after_flash(shot, re.match(r"А1, \w+", shot).group(0))
    player.key_cuts_and_repeat_says(shot)
    last_shot = mouse_game_the_computer_wins(player, speech)
    player.recall("shift+F2", last_shot)
    player.new_game_from_menu()
    in_russian(speech)


def cell_on_screen(field, row, col):
    """The centre of a field's cell on the screen, as the game tells assistive technology."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    app = next(a for a in desktop if a is not None and a.name == "Аквастрел")
    grid = pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_LIST
                                  and a.name == field)
    box = grid.getChildAtIndex(row * 10 + col).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def mouse_game_the_computer_wins(player, speech):
    """The rest of the game with the mouse, at А1 again and again: a cell shot before is a miss,
    so the computer shoots until it wins. Its box is read with its text before it is closed."""
    x, y = cell_on_screen("Поле компьютера", 0, 0)
    for _ in range(100):
        speech.step()
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=player.env,
                       check=True)
        said = speech.wait("the shot at А1 again",
                           lambda u: u.startswith("А1, мимо, уже обстреляна") and u)
        if "Ваш ход" not in said:
            break
    else:
        fail("the computer did not win in 100 turns")
    speech.wait("the winner's box with its text", lambda u: "Победитель - Компьютер" in u)
    player.note("Return", r"^Победитель - Компьютер\. Игра окончена")
    return said


def russian_voice(env):
    """The one step a player under an English desktop takes, with Orca running: the command the
    package ships writes Orca's settings for the game alone."""
    here = os.path.dirname(os.path.abspath(__file__))
    command = os.path.join(here, "..", "..", "packaging", "aquastrel-russian-voice")
    done = subprocess.run([command], env=env, capture_output=True, text=True)
    check(done.returncode == 0, f"aquastrel-russian-voice failed: {done.stderr}")


def session(env, work, language):
    """The desktop's language for Orca and the game; the Russian locale is built in the scratch
    folder from the system's locale sources."""
    if language == "en":
        env.update(LC_ALL="C.UTF-8", LANGUAGE="en")
        return "Screen reader on"
    locales = os.path.join(work, "locale")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", "-c",
                    os.path.join(locales, "ru_RU.UTF-8")], check=True)
    env.update(LOCPATH=locales, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", LANGUAGE="ru")
    return "Чтение с экрана включено"


def main():
    game, work, language = sys.argv[1], sys.argv[2], sys.argv[3]
    env = dict(os.environ)
    # Orca, speech-dispatcher and the game keep their settings and sockets in the scratch folder.
    for var, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                        ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[var] = os.path.join(work, folder)
        os.makedirs(env[var], mode=0o700)
    env.update(GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="0")
    started = session(env, work, language)
    children = start(env, work)
    try:
        speech = Speech(os.path.join(work, "orca-debug.log"))
        speech.wait(f'"{started}"', lambda u: u.startswith(started), 60)
        if language == "en":
            russian_voice(env)
        game_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        children.append(subprocess.Popen(
            [game], cwd=work, env=game_env, stdout=open(os.path.join(work, "game.log"), "w"),
            stderr=subprocess.STDOUT))
        if language == "en":
            play(Player(speech, env), speech)
            print("Orca told the whole game", flush=True)
        else:
            play_in_russian(Player(speech, env), speech)
            print("Orca told the game in Russian", flush=True)
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
        for child in reversed(children):
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()


if __name__ == "__main__":
    main()
