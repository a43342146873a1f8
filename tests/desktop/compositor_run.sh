#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the compositor tests under a compositor whose seat the test drives, with a runtime
# folder of its own: usage compositor_run.sh path/to/desktop_tests weston|mutter|kwin.
# - weston: Weston on its X11 backend inside a virtual X server, so that its seat takes the keys
#   and pointer xdotool sends;
# - mutter: GNOME's mutter headless with a virtual monitor, in a session bus of its own, whose
#   remote desktop service takes the keys; skipped (exit 77) where mutter is not installed or
#   does not start;
# - kwin: KDE's KWin on its virtual backend, in a session bus of its own, its window actions
#   invoked as its global shortcuts; skipped likewise.
# The client's protocol log must show no protocol error.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 path/to/desktop_tests weston|mutter|kwin" >&2
    exit 2
fi
program=$(realpath "$1")
compositor=$2
here=$(cd "$(dirname "$0")" && pwd)
skip() {
    echo "skipped: $1" >&2
    exit 77
}
case $compositor in
weston)
    for tool in Xvfb weston xdotool; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
    done
    ;;
mutter | kwin)
    binary=mutter
    [ "$compositor" = kwin ] && binary=kwin_wayland
    command -v "$binary" >/dev/null || skip "$binary is not installed"
    command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
    # The compositor's services live on the session bus: a bus of its own for the run.
    if [ -z "${AQUASTREL_OWN_BUS:-}" ]; then
        AQUASTREL_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
    fi
    ;;
*)
    echo "unknown compositor: $compositor" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
cleanup() {
    [ -n "${compositor_pid:-}" ] && kill "$compositor_pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
if [ "$compositor" = weston ]; then
    # shellcheck source=scripts/xvfb.sh
    source "$here/../../scripts/xvfb.sh"
    start_xvfb "$work" 1280x720
    weston --backend=x11-backend.so --use-pixman --socket=aquastrel --width=1280 --height=720 \
        --idle-time=0 >"$work/compositor.log" 2>&1 &
elif [ "$compositor" = mutter ]; then
    mutter --headless --wayland --no-x11 --virtual-monitor 1280x720 --wayland-display=aquastrel \
        >"$work/compositor.log" 2>&1 &
else
    # The installed program carries a file capability, which a container may refuse to run; a
    # copy carries none. It keeps its name: KWin's own platform plugin looks for it.
    mkdir "$work/bin"
    cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
    "$work/bin/kwin_wayland" --virtual --socket aquastrel --width 1280 --height 720 \
        >"$work/compositor.log" 2>&1 &
fi
compositor_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/aquastrel" ] && break
    kill -0 "$compositor_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/aquastrel" ]; then
    cat "$work/compositor.log" >&2
    [ "$compositor" = weston ] || skip "$compositor did not start"
    echo "Weston did not start" >&2
    exit 1
fi
if [ "$compositor" = weston ]; then
    output=$(xdotool search --class weston 2>/dev/null | head -n1 || true)
    [ -n "$output" ] || { echo "Weston's output window is missing" >&2; exit 1; }
    # The keys go to Weston's window: the server's focus is on it.
    xdotool windowfocus --sync "$output"
fi

cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
seat=$compositor
[ "$compositor" = weston ] && seat=xdotool
status=0
WAYLAND_DISPLAY=aquastrel QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client AQUASTREL_COMPOSITOR_SEAT=$seat \
    AQUASTREL_COMPOSITOR_LOG=$work/compositor.log \
    timeout -k 5 100 "$program" --gtest_filter='Compositor*' 2>"$work/client.log" || status=$?
fail() {
    echo "$1" >&2
    grep -v '^\[' "$work/client.log" | tail -n 40 >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the tests failed under $compositor (exit $status)"
if grep -qiE 'protocol error|fatal error|error [0-9]+:' "$work/client.log"; then
    fail "the connection to the compositor reported an error"
fi
echo "states the compositor configured: $(grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+' "$work/client.log" |
    sed -E 's/.*\(//' | sort -u | tr '\n' ';')"
