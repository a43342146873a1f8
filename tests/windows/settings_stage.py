# SPDX-License-Identifier: GPL-3.0-or-later
"""Waits for the game's window on the X display and checks that it shows the settings stage:
both fields empty water under the grid, the settings panel with its heading drawn, and none of
the placement buttons below the player's field. Exits with a message when it does not."""

import sys
import time

from black_box_game import C_FIELD, CLIENT_HEIGHT, MY_FIELD, capture, windows_named_title

WATER, GRID, PALE_GREEN = bytes((0, 255, 255)), bytes((0, 0, 128)), bytes((192, 220, 192))


def main():
    deadline = time.time() + 90
    while not windows_named_title():
        if time.time() > deadline:
            sys.exit("the game's window did not appear")
        time.sleep(0.5)
    time.sleep(3)
    window = windows_named_title()[0]
    width, height, rows = capture(window)
    top = height - CLIENT_HEIGHT

    def pixels(left, top_, w, h):
        return [rows[top + top_ + y][3 * x:3 * x + 3]
                for y in range(h) for x in range(left, left + w)]

    for name, (left, top_, w, h) in (("own", MY_FIELD), ("computer's", C_FIELD)):
        colours = set(pixels(left, top_, w, h))
        if colours != {WATER, GRID}:
            sys.exit("the %s field is not empty water: %d colours" % (name, len(colours)))
    # The heading "Настройки" of the settings panel (label at (64, 16) in the panel at (246, 11)).
    if set(pixels(246 + 64, 11 + 16, 92, 20)) <= {PALE_GREEN}:
        sys.exit("no settings panel with its heading")
    # Where "Играть", "Заново" and "Автоматическая расстановка" stand in the placement stage.
    if set(pixels(7 + 8, 7 + 273, 225, 46)) != {PALE_GREEN}:
        sys.exit("the placement buttons are shown")
    print("the settings stage: %d x %d window, empty fields, the settings panel" % (width, height))


if __name__ == "__main__":
    main()
