"""Reads the game through AT-SPI as a screen reader does: finds the window, starts a battle with
an automatic fleet, fires one shot with the keyboard and checks what both fields' cells say."""
import signal
import sys
import time

import pyatspi

TITLE = "Аквастрел"
LETTERS = "АБВГДЕЖЗИК"
MARKS = {"вода", "корабль", "ранен", "убит", "мимо"}

signal.alarm(80)  # never hang, whatever the bus does


def wait_for(what, probe, seconds=20):
    """Polls probe until it gives something true; fails with a message after the limit."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree is still being built
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"timed out waiting for {what}")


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


def read_table(table_obj):
    table = table_obj.queryTable()
    assert (table.nRows, table.nColumns) == (10, 10), (table.nRows, table.nColumns)
    columns = [table.getColumnHeader(c).name for c in range(10)]
    rows = [table.getRowHeader(r).name for r in range(10)]
    assert columns == list(LETTERS), columns
    assert rows == [str(r + 1) for r in range(10)], rows
    cells = {}
    for r in range(10):
        for c in range(10):
            cell = table.getAccessibleAt(r, c)
            expected = f"{LETTERS[c]}{r + 1}"
            assert cell.name == expected, (cell.name, expected)
            assert cell.getRole() == pyatspi.ROLE_TABLE_CELL, cell.getRoleName()
            assert cell.description in MARKS, (cell.name, cell.description)
            cells[cell.name] = cell.description
    return cells


def main():
    app = wait_for("the game on the accessibility bus", find_app, 30)
    mine = wait_for("the player's field", lambda: find(app, pyatspi.ROLE_TABLE, "Ваше поле"))
    theirs = wait_for("the computer's field",
                      lambda: find(app, pyatspi.ROLE_TABLE, "Поле компьютера"))

    press(app, "OK")
    press(app, "Автоматическая расстановка")
    press(app, "Играть")
    wait_for('"Ваш ход!"', lambda: find(app, pyatspi.ROLE_LABEL, "Ваш ход!"))
    wait_for("the computer's field to open", lambda: showing_and_enabled(theirs))

    before = read_table(theirs)
    assert set(before.values()) == {"вода"}, "the computer's fleet must not show"
    fleet = read_table(mine)
    assert sum(mark == "корабль" for mark in fleet.values()) == 20, fleet

    # The shot: focus on the computer's field, whose focus cell starts at А1, and Space.
    theirs.queryComponent().grabFocus()
    wait_for("the focus on the computer's field",
             lambda: pyatspi.findDescendant(
                 theirs, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED)))
    pyatspi.Registry.generateKeyboardEvent(0x20, None, pyatspi.KEY_SYM)
    wait_for("the shot to show",
                    lambda: theirs.queryTable().getAccessibleAt(0, 0).description != "вода")
    after = read_table(theirs)
    assert after["А1"] in {"мимо", "ранен", "убит"}, after["А1"]
    assert "корабль" not in after.values(), "the computer's fleet must not show"
    changed = {name for name in after if after[name] != before[name]}
    if after["А1"] == "мимо":
        assert changed == {"А1"}, changed
    mine_after = read_table(mine)
    # The computer may have shot back: its hits turn ships into hits, its misses water into dots.
    assert sum(m in {"корабль", "ранен", "убит"} for m in mine_after.values()) == 20
    for name, mark in mine_after.items():
        if fleet[name] == "корабль":
            assert mark in {"корабль", "ранен", "убит"}, (name, mark)
        else:
            assert mark in {"вода", "мимо"}, (name, mark)
    print(f"read 200 cells; А1 of the computer's field: {after['А1']}; "
          f"the computer's shots: {sum(mine_after[n] != fleet[n] for n in fleet)} cells changed")


if __name__ == "__main__":
    main()
