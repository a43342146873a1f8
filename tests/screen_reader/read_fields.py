# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game through AT-SPI as a screen reader does: starts the game, finds its window,
starts a battle with an automatic fleet, fires one shot with the keyboard and checks what both
fields' cells say, what the events on the bus tell, and the text of a message box.
Usage: read_fields.py GAME WORKING_DIRECTORY; the game's output goes to game.log there."""
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, Gio, GLib

TITLE = "Аквастрел"
LETTERS = "АБВГДЕЖЗИК"
MARKS = {"вода", "корабль", "ранен", "убит", "мимо"}
KEYS = {"space": 0x20, "Right": 0xFF53}


def out_of_time(*_):
    raise SystemExit("out of time: the reader stops")


signal.signal(signal.SIGALRM, out_of_time)
signal.alarm(80)  # never hang, whatever the bus does

heard = []  # (event type, field name, cell name, detail1), in the order they came


def on_event(event):
    try:
        source = event.source
        parent = source.parent
        heard.append((event.type, parent.name if parent else "", source.name, event.detail1))
    except Exception:  # a source gone before it could be asked
        pass


def wait_for(what, probe, seconds=20):
    """Runs the event loop and polls probe until it gives something true; fails after the limit."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        try:
            found = probe()
        except Exception:  # the tree is still being built
            found = None
        if found:
            return found
        time.sleep(0.05)
    sys.exit(f"timed out waiting for {what}; events heard: {heard[-10:]}")


def key(name):
    pyatspi.Registry.generateKeyboardEvent(KEYS[name], None, pyatspi.KEY_SYM)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == TITLE:
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def showing_and_enabled(obj):
    states = obj.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_ENABLED)


def press(app, name):
    button = wait_for(f'button "{name}"',
                      lambda: (lambda b: b if b and showing_and_enabled(b) else None)(
                          find(app, pyatspi.ROLE_PUSH_BUTTON, name)))
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def application_locale(app):
    """The locale of messages the application reports on the accessibility bus."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    messages = 0  # AT-SPI's locale type of messages
    reply = bus.call_sync(app.app.bus_name, "/org/a11y/atspi/accessible/root",
                          "org.a11y.atspi.Application", "GetLocale",
                          GLib.Variant("(u)", (messages,)), None, 0, -1, None)
    return reply.unpack()[0]


def read_table(table_obj):
    table = table_obj.queryTable()
    assert (table.nRows, table.nColumns) == (10, 10), (table.nRows, table.nColumns)
    cells = {}
    for r in range(10):
        for c in range(10):
            cell = table.getAccessibleAt(r, c)
            # The name carries the mark after the coordinate: "Д5, вода".
            expected = f"{LETTERS[c]}{r + 1}"
            coordinate, _, mark = cell.name.partition(", ")
            assert coordinate == expected, (cell.name, expected)
            assert cell.getRole() == pyatspi.ROLE_LIST_ITEM, cell.getRoleName()
            assert mark in MARKS, cell.name
            cells[coordinate] = mark
    return cells


def last_focus():
    """The field and cell coordinate of the last object that the bus said took the focus."""
    gained = [(field, cell.partition(", ")[0]) for kind, field, cell, on in heard
              if kind == "object:state-changed:focused" and on == 1]
    return gained[-1] if gained else None


def main():
    app = wait_for("the game on the accessibility bus", find_app, 30)
    # The fields are lists with the table interface, not tables (Orca reads a table's whole row).
    mine = wait_for("the player's field", lambda: find(app, pyatspi.ROLE_LIST, "Ваше поле"))
    theirs = wait_for("the computer's field",
                      lambda: find(app, pyatspi.ROLE_LIST, "Поле компьютера"))

    # The game is Russian whatever the desktop's language: the application says so, and each
    # cell's text carries the language.
    assert application_locale(app) == "ru_RU", application_locale(app)
    attributes, start, end = mine.getChildAtIndex(0).queryText().getAttributes(0)
    assert "language:ru-RU" in attributes and (start, end) == (0, len("А1, вода")), attributes

    # The focus goes where the game goes on: the own field at А1 for the placement, "Играть"
    # once the fleet stands, the computer's field for the battle.
    press(app, "OK")
    wait_for("the focus on the own field", lambda: last_focus() == ("Ваше поле", "А1"))
    press(app, "Автоматическая расстановка")
    wait_for('the focus on "Играть"', lambda: last_focus() and last_focus()[1] == "Играть")
    press(app, "Играть")
    wait_for('"Ваш ход!"', lambda: find(app, pyatspi.ROLE_LABEL, "Ваш ход!"))
    wait_for("the computer's field to open", lambda: showing_and_enabled(theirs))

    before = read_table(theirs)
    assert set(before.values()) == {"вода"}, "the computer's fleet must not show"
    # The own field, out of the keyboard's reach now, reads through the review over it: one
    # list of its name still.
    owns = pyatspi.findAllDescendants(
        app, lambda a: a.getRole() == pyatspi.ROLE_LIST and a.name == "Ваше поле")
    assert len(owns) == 1, f"{len(owns)} lists named Ваше поле"
    mine = owns[0]
    fleet = read_table(mine)
    assert sum(mark == "корабль" for mark in fleet.values()) == 20, fleet

    # "Играть" took the focus to the computer's field, on its focus cell, А1 the first time.
    wait_for("the focus on А1", lambda: last_focus() == ("Поле компьютера", "А1"))

    # The shot: Space fires at А1, and the bus tells that the focus cell changed.
    key("space")
    wait_for("the shot to be told",
             lambda: ("object:text-selection-changed", "Поле компьютера", "А1")
             in [(kind, field, cell.partition(", ")[0]) for kind, field, cell, _ in heard])
    after = read_table(theirs)
    assert after["А1"] in {"мимо", "ранен", "убит"}, after["А1"]
    assert "корабль" not in after.values(), "the computer's fleet must not show"
    changed = {name for name in after if after[name] != before[name]}
    if after["А1"] == "мимо":
        assert changed == {"А1"}, changed
    mine_after = read_table(mine)
    # The computer may have shot back: its hits turn ships into hits, its misses water into dots.
    for name, mark in mine_after.items():
        if fleet[name] == "корабль":
            assert mark in {"корабль", "ранен", "убит"}, (name, mark)
        else:
            assert mark in {"вода", "мимо"}, (name, mark)

    # An arrow moves the focus cell, and the bus tells it.
    key("Right")
    wait_for("the focus on Б1", lambda: last_focus() == ("Поле компьютера", "Б1"))

    # A message box reads as it is: "Информация" from the menu, closed again with its "OK".
    item = wait_for('"Информация"', lambda: find(app, pyatspi.ROLE_MENU_ITEM, "Информация"))
    # The answer comes only when the box has closed: wait for it half a second, not 15.
    Atspi.set_timeout(500, 500)
    try:
        item.queryAction().doAction(0)
    except Exception:
        pass
    Atspi.set_timeout(800, 15000)
    box = wait_for("the message box", lambda: pyatspi.findDescendant(
        app, lambda a: a.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)))
    text = wait_for("the box's text", lambda: pyatspi.findDescendant(
        box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name))
    assert text.name.startswith("Аквастрел — морской бой с компьютером."), text.name
    # The box is named by its text, which thus also reaches a braille display.
    assert box.name == text.name, box.name
    ok = find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")
    ok.queryAction().doAction(0)
    wait_for("the message box to close", lambda: pyatspi.findDescendant(
        app, lambda a: a.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)) is None)

    print(f"read 200 cells twice; А1 of the computer's field: {after['А1']}; the computer's "
          f"shots changed {sum(mine_after[n] != fleet[n] for n in fleet)} of the player's cells")


if __name__ == "__main__":
    # Listen first, so that the game knows from its start that someone hears its events.
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                           "object:text-selection-changed")
    game, work = sys.argv[1], sys.argv[2]
    with open(os.path.join(work, "game.log"), "wb") as log:
        process = subprocess.Popen([game], cwd=work, stdout=log, stderr=subprocess.STDOUT)
    try:
        main()
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
