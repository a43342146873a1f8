#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop tests for Wayland under Weston's headless backend (no seat, so nothing
# activates the window), with a runtime folder of its own: usage weston_run.sh
# path/to/desktop_tests. The client's protocol log must show a smallest size told to the
# compositor and no largest, no request to maximise, and no protocol error.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/desktop_tests" >&2
    exit 2
fi
program=$(realpath "$1")
command -v weston >/dev/null || { echo "missing weston: run scripts/setup.sh" >&2; exit 1; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
if ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
    echo "missing Qt's Wayland platform (qt6-wayland): run scripts/setup.sh" >&2
    exit 1
fi
work=$(mktemp -d)
cleanup() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/desktop/headless_weston.sh
source "$(dirname "$0")/headless_weston.sh"
start_weston "$work" --width=1280 --height=800

cd "$work"
# Under AddressSanitizer the display libraries leave allocations at exit (libdbus without a
# session bus, libwayland-client and the unloaded platform plugin): not the game's, whose leaks
# the offscreen runs of the same tests check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
WAYLAND_DISPLAY=aquastrel QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    timeout -k 5 100 "$program" --gtest_filter='FirstFrame*:Wayland*:Box*' 2>"$work/client.log" ||
    status=$?
fail() {
    echo "$1" >&2
    grep -v '^\[' "$work/client.log" | tail -n 40 >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the tests failed under Weston (exit $status)"
if grep -qiE 'protocol error|fatal error|error [0-9]+:' "$work/client.log"; then
    fail "the connection to the compositor reported an error"
fi
if grep -q 'xdg_toplevel@[0-9]*\.set_maximized' "$work/client.log"; then
    fail "the window asked to be maximised"
fi
if ! grep -q 'xdg_toplevel@[0-9]*\.set_minimized' "$work/client.log"; then
    fail "the minimise button did not reach the compositor"
fi
# Every window names its smallest size and no largest: a compositor that maximises, makes full
# screen or resizes a window or a box gets the size it configures. (A menu opened by a
# synthesised click has no input serial to be a popup with; it comes as a window of its own
# with no limits, 0 x 0.)
sizes=$(grep -oE 'xdg_toplevel@[0-9]+\.set_min_size\([0-9]+, [0-9]+\)' "$work/client.log" |
    sed -E 's/.*\((.*)\)/\1/' | grep -v '^0, 0$' | sort -u)
echo "smallest sizes told to the compositor: ${sizes//$'\n'/; }"
[ -n "$sizes" ] || fail "the compositor was not told the smallest size"
# The last largest size each window named before it was drawn is the one the compositor holds:
# it must be none (a box names its own size first, as it lays itself out, then none).
if grep -oE 'xdg_toplevel@[0-9]+\.set_max_size\([0-9]+, [0-9]+\)' "$work/client.log" |
    sed -E 's/\.set_max_size/ /' | awk '{last[$1] = $2 $3} END {for (w in last) print last[w]}' |
    grep -vq '^(0,0)$'; then
    fail "the compositor was told a largest size: a maximised window could not take its size"
fi
