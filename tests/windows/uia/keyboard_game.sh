#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard game read through UI Automation (keyboard_game.py) on a virtual X server of its
# own, in a fresh Wine prefix with a display whose system folder gets the stand-in library:
#   tests/windows/uia/keyboard_game.sh cmake/run-under-wine.sh seeded_game.exe \
#       uiautomationcore.dll request_tree.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 game=$2 stand_in=$3 request=$4
for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "UI Automation game: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 1
    fi
done
scratch=$(mktemp -d)
xvfb=
trap '"$wine_run" "$scratch/wine-prefix" --stop; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$scratch"' EXIT
# shellcheck source=scripts/xvfb.sh
. "$here/../../../scripts/xvfb.sh"
start_xvfb "$scratch"
AQUASTREL_WINE_DISPLAY=$DISPLAY "$wine_run" "$scratch/wine-prefix" --start
python3 "$here/keyboard_game.py" "$wine_run" "$scratch/wine-prefix" "$game" "$stand_in" "$request" \
    "$scratch"
