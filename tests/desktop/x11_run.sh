#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop tests for X11 on a virtual X server without a window manager, so nothing
# activates the window: usage x11_run.sh path/to/desktop_tests.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/desktop_tests" >&2
    exit 2
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xprop; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb "$work"
cd "$work"
# Under AddressSanitizer the display libraries leave allocations at exit (libdbus without a
# session bus, libwayland-client and the unloaded platform plugin): not the game's, whose leaks
# the offscreen runs of the same tests check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
QT_QPA_PLATFORM=xcb timeout -k 5 100 "$program" --gtest_filter='FirstFrame*:X11*:Box*'
