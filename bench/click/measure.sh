#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A click on the game's computer field against the same repaint on a bare window
# (bench/click/click_probe.cpp), PROCESSES runs of CLICKS paired clicks each: on Qt's offscreen
# platform, under a virtual X server, and under it with a D-Bus session, the accessibility bus
# and a screen-reader-like listener (bench/click/listener.py). Prints, per platform, the medians
# over the processes of each one's median click and of each one's ratios (to the bare repaint,
# and to the bare repaint that also says one message), with the quartiles.
#   bench/click/measure.sh [PROCESSES [CLICKS]]   (default 40 processes of 304 clicks)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
listener=false
if [ "${1:-}" = --with-listener ]; then # inside the D-Bus session, from the last step below
    listener=true
    shift
fi
processes=${1:-40}
clicks=${2:-304}
probe="$root/build/bench/bench/click/click_probe"

# shellcheck source=bench/scratch.sh
source "$root/bench/scratch.sh"

# Runs the probe PROCESSES times and sums the lines up.
runs() {
    local i
    for ((i = 0; i < processes; ++i)); do
        "$probe" "$clicks" 2>/dev/null
    done | awk '
        { game[NR] = $5; bare[NR] = $9; ratio[NR] = $12; heard[NR] = $22; heardRatio[NR] = $25 }
        function median(a, n,   i, j, t, s) {
            for (i = 1; i <= n; ++i) s[i] = a[i]
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
            return s[int((n + 1) / 2)] " (" s[int(n / 4) + 1] "-" s[int(3 * n / 4)] ")"
        }
        END {
            printf "processes %d  game click %s us  bare repaint %s us  ratio %s  bare announcing %s us  ratio %s\n",
                NR, median(game, NR), median(bare, NR), median(ratio, NR), median(heard, NR),
                median(heardRatio, NR)
        }'
}

if $listener; then
    /usr/bin/python3 "$root/bench/click/listener.py" "$PWD/listening" &
    listening=$!
    trap 'kill "$listening" 2>/dev/null || true; cleanup' EXIT
    for _ in $(seq 100); do
        [ -e listening ] && break
        sleep 0.1
    done
    [ -e listening ] || { echo "the listener did not start" >&2; exit 1; }
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 runs
    exit 0
fi

"$root/scripts/setup.sh"
cmake -S "$root" --preset bench >/dev/null
cmake --build "$root/build/bench" --target click_probe >/dev/null

echo "== offscreen"
QT_QPA_PLATFORM=offscreen runs

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_xvfb "$work"
echo "== Xvfb"
QT_QPA_PLATFORM=xcb runs

echo "== Xvfb, accessibility bus and a listener"
timeout -k 5 1200 dbus-run-session -- "$root/bench/click/measure.sh" --with-listener "$processes" "$clicks"
