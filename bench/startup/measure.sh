#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the game against a bare Qt main window of the same size with the game's menu bar,
# from launch to the first complete frame (both fields painted with their pictures), timed pair
# by pair on Qt's offscreen platform and under a virtual X server, with the peak resident memory
# of each process up to that frame.
#   bench/startup/measure.sh [ROUNDS]    (default 200 pairs per platform, after 10 warm-up pairs)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-200}
"$root/scripts/setup.sh"
cmake -S "$root" --preset bench >/dev/null
cmake --build "$root/build/bench" --target startup_game_probe startup_bare_probe run_pairs >/dev/null
bin="$root/build/bench/bench/startup"

# shellcheck source=bench/scratch.sh
source "$root/bench/scratch.sh"

pairs() {
    timeout -k 5 1200 "$bin/run_pairs" "$rounds" 10 "$bin/startup_game_probe" "$bin/startup_bare_probe"
}

echo "== offscreen (game against bare main window)"
QT_QPA_PLATFORM=offscreen pairs

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_xvfb "$work"
echo "== Xvfb (game against bare main window)"
QT_QPA_PLATFORM=xcb pairs
