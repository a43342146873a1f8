# SPDX-License-Identifier: GPL-3.0-or-later
"""Another program for Orca to read beside the game: a window with one button, which takes the
keyboard focus when it shows. Usage: other_program.py (with DISPLAY set); ends when killed."""
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("other-program")
window = Gtk.Window(title="Other program")
button = Gtk.Button(label="Press me")
window.add(button)
window.connect("destroy", Gtk.main_quit)
window.show_all()
window.present()
button.grab_focus()
Gtk.main()
