# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game of the installed Windows game, started from its Start-menu shortcut as a player
starts it, played by mouse to the winner's box (random placement, then every cell of the
computer's field); then it waits for f1.stt in the folder the shortcut starts the game in.

  installer_game.py FOLDER COMMAND...

COMMAND starts the shortcut; DISPLAY names the X server."""

import os
import sys
import time

from black_box_game import Game, play


def main():
    folder, command = sys.argv[1], sys.argv[2:]
    game = Game(command, "/", dict(os.environ))
    try:
        frames = play(game, strategy_2=False)
        stats = os.path.join(folder, "f1.stt")
        deadline = time.time() + 10
        while not (os.path.exists(stats) and os.path.getsize(stats) == 800):
            if time.time() > deadline:
                sys.exit("no f1.stt of 800 bytes in %s after the game" % folder)
            time.sleep(0.2)
    finally:
        game.stop()
    print("a whole game from the shortcut (%d steps) wrote f1.stt in %s" % (len(frames), folder))


if __name__ == "__main__":
    main()
