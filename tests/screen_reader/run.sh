#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a little of the game the way a screen reader sees it: the game runs on a virtual X server
# (Xvfb) with its own D-Bus session and the AT-SPI accessibility bus and registry, and a reader
# written with pyatspi starts a battle, fires one shot and reads every cell of both fields.
# Usage: run.sh path/to/aquastrel. Every wait has a time limit; the whole run stops after 100 s.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/aquastrel (the game built in build/dev/ui/)" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1")

# The X server first, so that the services the session starts on demand see its display.
# shellcheck source=tests/screen_reader/x_session.sh
source "$here/x_session.sh"
# shellcheck disable=SC2119 # no tools beyond the common ones
start_x_session

# Inside the D-Bus session the reader starts the game itself once it listens to the bus, with
# accessibility on as a desktop with a screen reader running would have it, in English.
status=0
timeout -k 5 100 dbus-run-session -- env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    LC_ALL=C.UTF-8 LANGUAGE=en \
    /usr/bin/python3 "$here/read_fields.py" "$game" "$work" 2>"$work/session.log" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- session" >&2
    cat "$work/session.log" >&2
    echo "--- game output" >&2
    cat "$work/game.log" >&2 || true # the reader may have stopped before it started the game
fi
exit "$status"
