#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game on a virtual X server. start_xvfb DIR [WIDTHxHEIGHT]
# starts Xvfb on a free display with a screen of that size (1024x768 unless given), logging to
# DIR/xvfb.log, sets xvfb to its process id and exports DISPLAY. When the server stops or gives no display within 10 s, it prints the log and exits; the caller kills
# "$xvfb" when it ends.
start_xvfb() {
    local dir=$1 size=${2:-1024x768}
    # Xvfb picks a free display and writes its number to descriptor 3; it keeps what clients set
    # on the root window (X resources) when the last one leaves.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034 # the caller's cleanup kills it
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break # it gave up: no use waiting
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not start" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY
}
