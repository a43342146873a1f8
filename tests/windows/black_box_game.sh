#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The black-box game (black_box_game.py) on a virtual X server of its own, the Windows build in a
# fresh Wine prefix with a display:
#   tests/windows/black_box_game.sh cmake/run-under-wine.sh seeded_game.exe LINUX-seeded_game
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 windows_game=$2 linux_game=$3
for tool in Xvfb xdotool xwd python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "black box game: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 1
    fi
done
scratch=$(mktemp -d)
xvfb=
trap '"$wine_run" "$scratch/wine-prefix" --stop; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$scratch"' EXIT
# shellcheck source=scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$scratch"
AQUASTREL_WINE_DISPLAY=$DISPLAY "$wine_run" "$scratch/wine-prefix" --start
python3 "$here/black_box_game.py" "$wine_run" "$scratch/wine-prefix" "$windows_game" "$linux_game" \
    "$scratch"
