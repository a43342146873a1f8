# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the screen-reader tests. start_x_session [TOOL...] stops with a message when Xvfb,
# dbus-run-session, the accessibility bus launcher or one of the given tools is missing, makes
# the scratch folder $work (also the game's working directory, for its statistics file) and
# starts a virtual X server there (scripts/xvfb.sh), exporting its DISPLAY. The server and the
# folder go when the test ends.
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

start_x_session() {
    local tool
    for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher "$@"; do
        command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
    done
    work=$(mktemp -d)
    trap stop_x_session EXIT
    start_xvfb "$work"
}

stop_x_session() {
    if [ -n "${xvfb:-}" ]; then
        kill "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
