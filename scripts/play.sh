#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game in release mode and starts it. The statistics file
# "f1.stt" is kept in the directory this script is started from. The window needs a graphical
# session; without one this still installs and builds, then says how to start the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/ui/aquastrel"
# A chosen Qt platform (QT_QPA_PLATFORM) needs no display.
headless=
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    headless=1
    echo "No graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set): installing and" \
        "building only."
fi
"$root/scripts/setup.sh" --game
cmake -S "$root" --preset release >/dev/null
# The whole configuration, icons and manual pages too, so that "cmake --install" works after it.
cmake --build "$root/build/release"
if [ -n "$headless" ]; then
    echo "Built $game. The game needs a desktop: start it there with scripts/play.sh or $game" >&2
    exit 1
fi
exec "$game" "$@"
