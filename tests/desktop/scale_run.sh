#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the scale test on a real display server set to a desktop scale: usage scale_run.sh
# path/to/desktop_tests HOW SCALE WIDTHxHEIGHT, where HOW is xft-dpi (Xvfb with the X
# resource Xft.dpi at 96 times the scale, as desktops set it), screen-factors (Xvfb with
# QT_SCREEN_SCALE_FACTORS) or weston (Weston's headless backend with its output scale).
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 path/to/desktop_tests xft-dpi|screen-factors|weston SCALE WIDTHxHEIGHT" >&2
    exit 2
fi
program=$(realpath "$1")
how=$2 scale=$3 size=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export AQUASTREL_DESKTOP_SCALE=$scale
run() {
    cd "$work"
    timeout -k 5 100 "$program" --gtest_filter='Scale*'
}
case $how in
xft-dpi | screen-factors)
    for tool in Xvfb xprop; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
    done
    # shellcheck source=scripts/xvfb.sh
    source "$here/../../scripts/xvfb.sh"
    start_xvfb "$work" "$size"
    if [ "$how" = xft-dpi ]; then
        dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", 96 * s + 0.5 }')
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
    else
        export QT_SCREEN_SCALE_FACTORS=$scale
    fi
    QT_QPA_PLATFORM=xcb run
    ;;
weston)
    command -v weston >/dev/null || { echo "missing weston: run scripts/setup.sh" >&2; exit 1; }
    # shellcheck source=tests/desktop/headless_weston.sh
    source "$here/headless_weston.sh"
    # Weston's output is its size in device pixels over the scale.
    start_weston "$work" --width=$((${size%x*} / scale)) --height=$((${size#*x} / scale)) \
        --scale="$scale"
    WAYLAND_DISPLAY=aquastrel QT_QPA_PLATFORM=wayland run
    ;;
*)
    echo "unknown setting: $how" >&2
    exit 2
    ;;
esac
