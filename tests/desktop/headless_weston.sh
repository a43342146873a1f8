#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop tests that run the game under Weston's headless backend.
# start_weston DIR WESTON-OPTION... makes DIR/runtime and DIR/home, exports them as the runtime,
# home and configuration folders, starts Weston on the socket "aquastrel" with the options given
# (its output's size and scale), logging to DIR/weston.log, and sets weston to its process id.
# When Weston stops or gives no socket within 10 s, it prints the log and exits; the caller kills
# "$weston" when it ends.
start_weston() {
    local dir=$1
    shift
    mkdir -m 700 "$dir/runtime" "$dir/home"
    export XDG_RUNTIME_DIR=$dir/runtime HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config
    weston --backend=headless-backend.so --use-pixman --socket=aquastrel --idle-time=0 "$@" \
        >"$dir/weston.log" 2>&1 &
    # shellcheck disable=SC2034 # the caller's cleanup kills it
    weston=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/aquastrel" ] && break
        kill -0 "$weston" 2>/dev/null || break # it gave up: no use waiting
        sleep 0.1
    done
    if [ ! -S "$XDG_RUNTIME_DIR/aquastrel" ]; then
        echo "Weston did not start" >&2
        cat "$dir/weston.log" >&2
        exit 1
    fi
}
