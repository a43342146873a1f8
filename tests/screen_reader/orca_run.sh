#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game from the keyboard under Orca, the screen reader, and checks what Orca says and
# shows in braille (orca_game.py), in an English or a Russian session. The game runs on a virtual X server (Xvfb) with its own D-Bus session and the
# accessibility bus, in a process namespace of its own: whatever the run starts ends with it.
# Orca's settings, logs and sockets stay in a scratch folder, printed on failure.
# Usage: orca_run.sh path/to/seeded_game en|ru. Every wait has a time limit; the run stops after
# 240 s.
set -euo pipefail
if [ $# -ne 2 ] || { [ "$2" != en ] && [ "$2" != ru ]; }; then
    echo "usage: $0 path/to/seeded_game en|ru (the game with a fixed seed, built with the tests;"\
        "the session's language)" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1")
language=$2

# shellcheck source=tests/screen_reader/x_session.sh
source "$here/x_session.sh"
start_x_session xdotool speech-dispatcher orca unshare localedef

# A new process namespace: when its first process ends, the kernel ends every process in it, so
# no speech-dispatcher, Orca or game outlives the run. Orca also sees only its own kind there.
namespace=(unshare --pid --fork --mount-proc --kill-child)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --pid --fork --mount-proc --kill-child)
# Without root, the namespace needs user namespaces, which a chroot or a locked-down kernel
# refuses; the test cannot keep its promise to leave nothing running there, so it is skipped
# (exit status 77, which CTest reports as skipped).
if ! "${namespace[@]}" -- true 2>/dev/null; then
    echo "skipped: no process namespace for $(id -un) here ($("${namespace[@]}" -- true 2>&1 | head -n1))$([ "$(id -u)" -eq 0 ] || echo '; root may have one')" >&2
    exit 77
fi
status=0
timeout -k 5 240 "${namespace[@]}" -- dbus-run-session -- \
    /usr/bin/python3 "$here/orca_game.py" "$game" "$work" "$language" >"$work/play.log" 2>&1 || status=$?
cat "$work/play.log"
# AQUASTREL_ORCA_LOGS=DIR keeps Orca's debug log and the game's output there, for a look at what
# a passing run said as well.
if [ -n "${AQUASTREL_ORCA_LOGS:-}" ]; then
    mkdir -p "$AQUASTREL_ORCA_LOGS"
    cp "$work"/*.log "$AQUASTREL_ORCA_LOGS"/ 2>/dev/null || true
fi
if [ "$status" -ne 0 ]; then
    echo "--- the end of Orca's debug log" >&2
    tail -n 60 "$work/orca-debug.log" >&2 || true
    echo "--- game output" >&2
    cat "$work/game.log" >&2 || true
fi
exit "$status"
