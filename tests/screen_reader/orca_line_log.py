# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Orca unchanged, except that its debug log is written line by line: Orca opens the log
with Python's default block buffering, and a test that waits for what Orca said must see each
line when it is written. Usage: orca_line_log.py ORCA_ARGUMENTS... (with --debug-file FILE)."""
import builtins
import runpy
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
