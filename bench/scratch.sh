# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the measuring scripts: the game reads and writes its statistics file in its working
# folder, so each measurement runs in an empty scratch folder ($work), entered here, with a
# runtime folder of its own, and removed with it when the script ends, together with the virtual
# X server when scripts/xvfb.sh started one ($xvfb).
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cleanup() {
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
