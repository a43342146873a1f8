#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the compositor tests: Weston on its X11 backend inside a virtual X server, so that its
# seat takes the keys and pointer xdotool sends, with a runtime folder of its own: usage
# compositor_run.sh path/to/desktop_tests. The client's protocol log must show no protocol error.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 path/to/desktop_tests" >&2
    exit 2
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb weston xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb "$work" 1280x720
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
weston --backend=x11-backend.so --use-pixman --socket=aquastrel --width=1280 --height=720 \
    --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/aquastrel" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
done
output=$(xdotool search --class weston 2>/dev/null | head -n1 || true)
if [ ! -S "$XDG_RUNTIME_DIR/aquastrel" ] || [ -z "$output" ]; then
    echo "Weston did not start" >&2
    cat "$work/weston.log" >&2
    exit 1
fi
# The keys go to Weston's window: the server's focus is on it.
xdotool windowfocus --sync "$output"

cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
WAYLAND_DISPLAY=aquastrel QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client AQUASTREL_COMPOSITOR_SEAT=1 \
    timeout -k 5 100 "$program" --gtest_filter='Compositor*' 2>"$work/client.log" || status=$?
fail() {
    echo "$1" >&2
    grep -v '^\[' "$work/client.log" | tail -n 40 >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the tests failed under Weston (exit $status)"
if grep -qiE 'protocol error|fatal error|error [0-9]+:' "$work/client.log"; then
    fail "the connection to the compositor reported an error"
fi
echo "states the compositor configured: $(grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+' "$work/client.log" |
    sed -E 's/.*\(//' | sort -u | tr '\n' ';')"
