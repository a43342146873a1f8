# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen-reader-like listener for the click benchmark: takes every object, window and focus
event on the accessibility bus and asks each event's source for its name and role, as a screen
reader does before it speaks. Writes "ready" to the file given once it listens, then runs until
it is ended. Usage: listener.py READY_FILE"""
import sys

import pyatspi

heard = 0


def on_event(event):
    global heard
    heard += 1
    try:
        event.source.name
        event.source.getRole()
    except Exception:  # a source gone before it could be asked
        pass


pyatspi.Registry.registerEventListener(on_event, "object", "window", "focus")
with open(sys.argv[1], "w", encoding="utf-8") as ready:
    ready.write("ready\n")
pyatspi.Registry.start()
